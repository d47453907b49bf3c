#pragma once
// ResultTable: the named text cells of the results. A cell's name is the
// column of the print table "totals" that receives it; its text is exactly
// what the results view shows ("" = the row does not apply). Thirty rows of a
// value and a share cell, then the two value-column headings.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::calc {

enum class Row {
    // Loads table, by source. The value cell names (the columns of "totals")
    // keep their historical words: "gain doors" is the infiltration row,
    // "gain motors" the miscellaneous sources, "gain load N" aperture N.
    Wall1, // through wall 1 .. wall 4
    Wall2,
    Wall3,
    Wall4,
    Wall0, // through walls 5 and 6 of an L-shaped room (enclosure 0)
    Ceiling,
    Floor,
    Aperture1, // through aperture 1 .. 8
    Aperture2,
    Aperture3,
    Aperture4,
    Aperture5,
    Aperture6,
    Aperture7,
    Aperture8,
    Ventilation,  // with the ventilation air
    Service,      // the operational gains as one percentage (no breakdown asked for)
    Infiltration, // by infiltration through cracks and doors
    People,
    Appliances,  // from electric appliances
    MiscSources, // from miscellaneous (non-electric) sources
    Total,       // the sum of the loads table, without the margin
    // Category table, by kind.
    EnclosureTemp,  // enclosures by temperature difference
    EnclosureSolar, // enclosures by solar radiation
    ApertureTemp,   // apertures by temperature difference
    ApertureSolar,  // apertures by solar radiation
    Air,            // ventilation and infiltration
    Internal,       // service and internal gains
    Margin,         // the safety margin
    CoolingLoad,    // the total with the margin: the room's cooling load
};
inline constexpr int kRowCount = 30;

// The rows by what they group: the one definition the calculation, the
// trail, the warnings, the views and the command line read.
//
// The loads table runs from Wall1 to Total, the category table from
// EnclosureTemp to CoolingLoad.
inline constexpr Row kFirstLoadsRow = Row::Wall1;
inline constexpr Row kLastLoadsRow = Row::Total;
inline constexpr Row kFirstCategoryRow = Row::EnclosureTemp;
inline constexpr Row kLastCategoryRow = Row::CoolingLoad;
inline constexpr int kLoadsRowCount = static_cast<int>(kLastLoadsRow) + 1;
// The rows of the enclosures by enclosure index 0..6 (0 = walls 5 and 6,
// 5 = ceiling, 6 = floor), and of the apertures 1..8 (aperture b at b − 1).
inline constexpr std::array<Row, 7> kEnclosureRows = {
    Row::Wall0, Row::Wall1, Row::Wall2, Row::Wall3, Row::Wall4, Row::Ceiling, Row::Floor};
inline constexpr std::array<Row, 8> kApertureRows = {Row::Aperture1, Row::Aperture2, Row::Aperture3,
                                                     Row::Aperture4, Row::Aperture5, Row::Aperture6,
                                                     Row::Aperture7, Row::Aperture8};
// The operational gains in detail (when "Подробно" is checked; else Service).
inline constexpr std::array<Row, 4> kDetailedServiceRows = {Row::Infiltration, Row::People,
                                                            Row::Appliances, Row::MiscSources};
// The category rows below the total, top to bottom (the load chart's bars).
inline constexpr std::array<Row, 7> kCategoryRows = {
    Row::EnclosureTemp, Row::EnclosureSolar, Row::ApertureTemp, Row::ApertureSolar,
    Row::Air,           Row::Internal,       Row::Margin};

[[nodiscard]] constexpr Row enclosureRow(int enclosure) {
    return kEnclosureRows[static_cast<std::size_t>(enclosure)];
}
[[nodiscard]] constexpr Row apertureRow(int aperture) {
    return kApertureRows[static_cast<std::size_t>(aperture - 1)];
}
// The aperture 1..8 of a row, or 0 for a row of no aperture.
[[nodiscard]] constexpr int apertureOf(Row row) {
    const int b = static_cast<int>(row) - static_cast<int>(Row::Aperture1) + 1;
    return b >= 1 && b <= 8 ? b : 0;
}
// A source row of the loads table (not its total).
[[nodiscard]] constexpr bool isSourceRow(Row row) {
    return row < kLastLoadsRow;
}
// A row of the category table.
[[nodiscard]] constexpr bool isCategoryRow(Row row) {
    return row >= kFirstCategoryRow;
}
// The source rows a category row gathers (none for the margin and the
// total): the enclosures, the apertures, the outside air, the operational gains.
[[nodiscard]] std::vector<Row> sourcesOf(Row category);

// Positions in the columns of "totals" (totalsColumns() below) of the two
// value-column headings, after the rows' cells, and of the two notes.
inline constexpr std::size_t kGainsHeadingColumn = 2 * static_cast<std::size_t>(kRowCount);
inline constexpr std::size_t kLoadsHeadingColumn = kGainsHeadingColumn + 1;
inline constexpr std::size_t kCustomerInfoColumn = kGainsHeadingColumn + 2;
inline constexpr std::size_t kProjectInfoColumn = kGainsHeadingColumn + 3;

class ResultTable {
public:
    static constexpr int kCellCount = 2 * kRowCount + 2;

    [[nodiscard]] std::string& value(Row row) { return m_cells[index(row)]; }
    [[nodiscard]] std::string& share(Row row) { return m_cells[index(row) + 1]; }
    [[nodiscard]] const std::string& value(Row row) const { return m_cells[index(row)]; }
    [[nodiscard]] const std::string& share(Row row) const { return m_cells[index(row) + 1]; }
    // The headings "gains" and "rloads".
    [[nodiscard]] std::string& gainsHeading() { return m_cells[kGainsHeadingColumn]; }
    [[nodiscard]] std::string& loadsHeading() { return m_cells[kLoadsHeadingColumn]; }
    [[nodiscard]] const std::string& gainsHeading() const { return m_cells[kGainsHeadingColumn]; }
    [[nodiscard]] const std::string& loadsHeading() const { return m_cells[kLoadsHeadingColumn]; }

    // Cells by position 0..kCellCount-1, in the column order of "totals".
    [[nodiscard]] const std::string& cell(int i) const {
        return m_cells[static_cast<std::size_t>(i)];
    }
    [[nodiscard]] std::string& cell(int i) { return m_cells[static_cast<std::size_t>(i)]; }
    [[nodiscard]] static std::string_view cellName(int i);
    // Position of a named cell, or -1.
    [[nodiscard]] static int find(std::string_view name);

    bool operator==(const ResultTable&) const = default;

private:
    static std::size_t index(Row row) { return 2 * static_cast<std::size_t>(row); }
    std::array<std::string, kCellCount> m_cells;
};

// The figures of a run in watts, one for each row whose value cell the run
// wrote (none for a row it left empty): what callers sum and compare, so
// that no figure is ever read back from a display text.
struct LoadFigures {
    std::array<std::optional<double>, kRowCount> watts{};

    [[nodiscard]] const std::optional<double>& of(Row row) const {
        return watts[static_cast<std::size_t>(row)];
    }
    void set(Row row, double w) { watts[static_cast<std::size_t>(row)] = w; }
    void clear(Row row) { watts[static_cast<std::size_t>(row)].reset(); }
};

// The caption of a row as the results view and the report show it.
[[nodiscard]] std::string_view rowCaption(Row row);

// The 64 columns of the print table "totals": the cells of the result table
// in order, then the two notes "Customer Info" and "Project Info".
[[nodiscard]] std::array<std::string_view, 64> totalsColumns();

} // namespace brumalo::calc
