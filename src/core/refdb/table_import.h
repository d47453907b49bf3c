#pragma once
// A CSV file taken into a table that a reference editor holds open. The rows
// of the file are compared by name (trailing spaces ignored) with the rows
// the table holds now, the editor's uncommitted edits included: a new name
// is added at the end, a known name with other numbers changes that row, a
// known name with the same numbers (at the column's pattern) is left alone.
// Applying the plan happens in the editor's transaction, all or nothing, so
// the editor's No at closing undoes it with everything else.

#include "refdb/table_csv.h"
#include "refdb/table_cursor.h"

#include <cstdint>
#include <vector>

namespace brumalo::refdb {

struct ImportChange {
    TableRow row;               // the name and the numbers from the file
    std::int64_t rowid = 0;     // the row it changes
    std::vector<double> before; // the numbers the row holds now
};

struct ImportPlan {
    std::vector<TableRow> added;
    std::vector<ImportChange> changed;
    int unchanged = 0;

    [[nodiscard]] bool empty() const { return added.empty() && changed.empty(); }
};

// The rows of the table in stored order, the cursor's position kept. Throws
// DataError for a value that is not a number.
[[nodiscard]] std::vector<TableRow> readTableRows(TableCursor& cursor, const TableSchema& schema);

// What taking `rows` into the table would add and change.
[[nodiscard]] ImportPlan planImport(TableCursor& cursor, const TableSchema& schema,
                                    const std::vector<TableRow>& rows);

// Writes the plan into the table inside a savepoint of the open transaction;
// in a table that keeps the basis of its rows, every row written is marked
// as changed by the user.
// On a failure everything written by it is undone, the cursor takes the
// table anew (at its first row) and DataError is thrown. On success the
// cursor stands on the first row added, or else the first row changed.
void applyImport(TableCursor& cursor, const TableSchema& schema, const ImportPlan& plan);

} // namespace brumalo::refdb
