#pragma once
// The layout of the reference tables "isol", "fen" and "city" and of the print
// table "totals", described once. The build tool creates the database files
// from it and checks the shipped rows against it, the loader reads the tables
// by it, the reference editors take their limits, patterns and new-row values
// from it, and the tests build their small databases with it.
//
// Every value is in international units, as the tables store them.

#include "model/units.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::refdb {

enum class TableKind { Isol, Fen, City };

// A numeric column: whole numbers are stored as INTEGER, reals as REAL.
struct ColumnDef {
    std::string_view name; // the column's name in the table
    bool whole;            // a whole number (pattern "0"), or a real
    double min, max;       // the range the editors keep, inclusive
    int decimals;          // decimals of the display pattern: 0 ("0") or 3 ("0.000")
    double newRow;         // the value of a row the editor adds
    // The quantity kind that converts the value for the American display,
    // or none when the value looks the same in both unit systems.
    std::optional<model::Kind> american;
};

struct TableSchema {
    TableKind kind;
    std::string_view table;         // the table's name
    std::string_view extra;         // the extra first entry of its picklists
    std::size_t nameWidth;          // longest "name", in characters (the record's field width)
    std::vector<ColumnDef> numbers; // the numeric columns in table order, after "name"
    // "name" followed by the numeric columns: what a row read in full takes.
    std::vector<std::string_view> columns;
    // The text column that names what a row's figures rest on (city_basis.h),
    // or empty for a table without one. Not among `columns`: a database made
    // before rows kept their basis lacks it and still loads.
    std::string_view basis;
};

[[nodiscard]] const TableSchema& schemaOf(TableKind kind);
// The three tables in the order isol, fen, city.
[[nodiscard]] std::span<const TableKind> allTableKinds();

// "CREATE TABLE" for the table: "name" TEXT NOT NULL UNIQUE, then each number
// as INTEGER or REAL NOT NULL. Identifiers quoted.
[[nodiscard]] std::string createTableSql(const TableSchema& schema);
// "ALTER TABLE … ADD COLUMN" of the table's basis column (a nullable TEXT);
// empty for a table without one.
[[nodiscard]] std::string addBasisColumnSql(const TableSchema& schema);
// "INSERT INTO" the table with one bound parameter a column.
[[nodiscard]] std::string insertRowSql(const TableSchema& schema);

// The language of a reason: English for the build tool, Russian for the user.
enum class Wording { English, Russian };

// Whether a name is acceptable for the table: 1 to nameWidth characters and no
// apostrophe. Returns the reason or nothing.
[[nodiscard]] std::optional<std::string>
nameProblem(const TableSchema& schema, std::string_view name, Wording wording = Wording::English);
// Whether a number is acceptable for the column: finite, within the limits and
// with no more decimals than the pattern shows. The reason, or nothing.
[[nodiscard]] std::optional<std::string> valueProblem(const ColumnDef& column, double value,
                                                      Wording wording = Wording::English);

// The print table "totals": 64 text columns (calc::totalsColumns()) and one
// record, all cells empty.
inline constexpr std::string_view kTotalsTable = "totals";
[[nodiscard]] std::array<std::string, 2> createTotalsSql();

} // namespace brumalo::refdb
