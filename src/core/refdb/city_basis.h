#pragma once
// The basis of a city's climate figures: the document (or the user) a row of
// the city table rests on, kept with the row as a short code in the table's
// basis column and printed by the report beside the climate.
//
// The shipped rows carry the code of their source; a row the user changes or
// adds in the city editor (by hand or by an import) carries UserChanged. A
// database made before rows kept their basis has no basis column: it loads,
// its rows are of Unknown basis, and the first row the editor writes adds
// the column (inside the editor's transaction, so that giving up the changes
// gives it up too).

#include "model/caches.h"
#include "refdb/schema.h"
#include "refdb/value.h"

#include <SQLiteCpp/Database.h>
#include <array>
#include <string_view>

namespace brumalo::refdb {

struct BasisDef {
    ClimateBasis basis;
    std::string_view code; // as the basis column stores it
    std::string_view text; // as the report prints it
};
inline constexpr std::array<BasisDef, 4> kBases{{
    {ClimateBasis::Sp131, "sp131", "СП 131.13330, табл. 4.1"},
    {ClimateBasis::Snip2301, "snip23-01", "СНиП 23-01-99"},
    {ClimateBasis::Ashrae2013, "ashrae2013", "ASHRAE 2013, 1 %"},
    {ClimateBasis::UserChanged, "user", "изменено пользователем"},
}};
// What the report prints for a city row that names no basis.
inline constexpr std::string_view kUnknownBasisText = "не указано";

// The basis a stored value names; Unknown for a null, an empty or an unknown
// code (never a guess).
[[nodiscard]] ClimateBasis basisOfValue(const Value& stored);
// The code the column stores; empty for Unknown.
[[nodiscard]] std::string_view basisCode(ClimateBasis basis);
// The text the report prints, kUnknownBasisText for Unknown.
[[nodiscard]] std::string_view basisText(ClimateBasis basis);

// Whether the table of `schema` in `db` has its basis column (false for a
// table without one in the schema). Throws SQLite::Exception.
[[nodiscard]] bool hasBasisColumn(SQLite::Database& db, const TableSchema& schema);
// Adds the basis column when the schema has one and the table lacks it, in
// the caller's transaction. Throws SQLite::Exception.
void ensureBasisColumn(SQLite::Database& db, const TableSchema& schema);
// The basis code of a row the user has changed or added, as a value to write.
[[nodiscard]] Value userBasisValue();

} // namespace brumalo::refdb
