#pragma once
// The summary table: one row a room, in the program's unit system, and a
// totals row.
//
// Data flow: each room's project file is read and run through
// project::runProjectFile — the one path from a project file to its results —
// exactly as `brumalo-cli calc` runs it (and the results view runs what it
// shows). A row then takes the run's figures (watts), never its display
// texts: the shown project's city, the run's floor area and volume, the seven
// category figures and the cooling load,
// the load per floor area, the equipment class for the load and the number of
// input warnings (their texts kept with the row).
//
// The rule that keeps the table, the CSV file and a spreadsheet's SUM in
// agreement: every number of a row is the value as displayed — the figure
// converted to the unit system and rounded to the column's decimals by the
// program's display rule (model::formatFixed), so a row's heat figures equal
// the cells of the room's own results view. The totals are the sums of these
// displayed numbers, rounded again to the same decimals; the load per floor
// area of the totals is the total load ÷ the total area; the system load is
// the simultaneity factor × the total cooling load, rounded the same way.
//
// A room that cannot be read or calculated stays in the table with its reason
// (the same words `brumalo-cli calc` prints) and no numbers; the totals leave
// it out and say how many rooms they miss. Updating one row reruns that room
// only and recomputes the totals.

#include "calc/trace.h"
#include "project/run_project.h"
#include "refdb/ref_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::summary {

enum class Column {
    Label,
    City,
    FloorArea,
    Volume,
    EnclosureTemp, // the seven category rows of the results view, "Ограждения (разн. темп.)" …
    EnclosureSolar,
    ApertureTemp,
    ApertureSolar,
    Air,
    Internal,
    Margin, // … "Запас"
    CoolingLoad,
    LoadPerArea,
    Equipment,
    Warnings,
    Note, // why a room has no figures, or a note on its file
};
inline constexpr int kColumnCount = 16;

enum class ColumnKind {
    Text,
    Heat,   // a figure of the results view: W, American BTU/h, the results' decimals
    Figure, // another figure with a unit (Qty), converted in American units
    Count,  // a whole number without a unit
};

struct ColumnDef {
    Column column;
    std::string_view key;     // its name in JSON output: latin, stable
    std::string_view caption; // the heading, in Russian; "" for the result rows' own captions
    ColumnKind kind;
    calc::Qty qty; // the unit of a Heat or Figure column
    int decimals;  // of a number column
    bool summed;   // the totals row holds the column's sum
};

// The columns in table order: the one list the table, the exports and the
// command line read.
[[nodiscard]] const std::array<ColumnDef, kColumnCount>& columns();
[[nodiscard]] const ColumnDef& columnDef(Column column);
// The heading of a column: its caption, or the result row's caption.
[[nodiscard]] std::string_view captionOf(Column column);
// The unit of a column in a unit system ("" for text and counts).
[[nodiscard]] std::string_view unitOf(Column column, std::int16_t unitSystem);
// The heading with its unit: "Площадь пола (м²)".
[[nodiscard]] std::string headingOf(Column column, std::int16_t unitSystem);

// The number as the program displays it with `decimals` places:
// roundShown(68.64, 1) == 68.6. It is the display rule's rounding
// (model::formatFixed: the 15-significant-digit form, halves away from zero)
// taken as a number, so a cell's number and its text never disagree; the
// figure comes from the run, never from a cell of the results. Throws
// CalcError for a value that is not finite.
[[nodiscard]] double roundShown(double value, int decimals);

// Why a room has no figures: the stage of its run that failed, as the
// command line's exit statuses tell them apart, and the failure's reason.
struct RowFailure {
    using Kind = project::RunFailure::Stage;
    Kind kind = Kind::File;
    std::string reason; // in Russian: what `brumalo-cli calc` prints after "brumalo-cli: "
};

struct RoomRef {
    std::string label;
    std::string path; // where the project file is (UTF-8), as the program opens it
};

struct Row {
    std::string label;
    std::string path;
    std::string city;                                          // as the city list shows it
    std::array<std::optional<double>, kColumnCount> numbers{}; // displayed values
    std::string equipment; // the class's name ("12"), or a short note
    std::optional<RowFailure> failure;
    std::string note;                  // the failure's reason, or a warning on the file (cut short)
    std::vector<std::string> warnings; // the input warnings' texts, in the unit system

    [[nodiscard]] const std::optional<double>& number(Column c) const {
        return numbers[static_cast<std::size_t>(c)];
    }
    // The cell's text: the number in its decimals, or the text column's text.
    [[nodiscard]] std::string text(Column c) const;
};

struct Totals {
    std::array<std::optional<double>, kColumnCount> numbers{};
    int rooms = 0;                    // rooms in the table
    int missing = 0;                  // rooms left out (no figures)
    std::optional<double> factor;     // none when the summary's factor cannot be used
    std::optional<double> systemLoad; // factor × the total cooling load, displayed value

    [[nodiscard]] const std::optional<double>& number(Column c) const {
        return numbers[static_cast<std::size_t>(c)];
    }
    [[nodiscard]] std::string text(Column c) const;
    // "Итого" or "Итого (неполные: нет 2 из 5 помещений)".
    [[nodiscard]] std::string caption() const;
    // The rooms the totals leave out, "нет 2 из 5 помещений".
    [[nodiscard]] std::string missingText() const;
};

// The factor as shown beside the system load ("0.85").
[[nodiscard]] std::string factorText(double factor);

class SummaryTable {
public:
    // The tables are the reference data every room is shown with; they must
    // outlive the summary table.
    SummaryTable(refdb::RefTables& tables, std::int16_t unitSystem);

    // Reads and runs every room; the factor is the summary's (none: not usable).
    void fill(const std::vector<RoomRef>& rooms, std::optional<double> factor);
    // Reruns row `index` (its file changed) and recomputes the totals.
    void updateRow(std::size_t index);
    // The list edited in place, each costing one room's run at most: a room
    // added at `index` (run), removed, moved from one place to another, or
    // relabelled (no run); the totals follow.
    void insertRow(std::size_t index, const RoomRef& room);
    void removeRow(std::size_t index);
    void moveRow(std::size_t from, std::size_t to);
    void setLabel(std::size_t index, std::string label);
    void setFactor(std::optional<double> factor);

    [[nodiscard]] std::int16_t unitSystem() const { return m_unitSystem; }
    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }
    [[nodiscard]] const Totals& totals() const { return m_totals; }

    // The rows' order sorted by a column: numbers numerically, texts in the
    // order of the picklists, rooms without figures last either way; equal
    // rows keep their order.
    [[nodiscard]] std::vector<std::size_t> sortedOrder(Column column, bool ascending) const;

private:
    void runRow(Row& row);
    // Leaves `row` without figures for `failure`, told in its one wording.
    static void fail(Row& row, const project::RunFailure& failure);
    // The row's figures from the run just made; throws CalcError for one
    // that cannot be displayed.
    void takeFigures(Row& row) const;
    void computeTotals();

    refdb::RefTables& m_tables;
    std::int16_t m_unitSystem;
    project::FileRun m_run; // reused across rooms
    std::vector<Row> m_rows;
    Totals m_totals;
};

// The rooms of a summary document saved at `summaryPath`, their paths resolved.
struct Document;
[[nodiscard]] std::vector<RoomRef> roomsOf(const Document& document,
                                           const std::string& summaryPath);

} // namespace brumalo::summary
