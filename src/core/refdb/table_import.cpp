/*
 * Compares rows read from CSV with a table's stored rows and writes the differences through a
 * TableCursor. storedRows reads every row by walking the cursor and then restores the cursor's
 * position. planImport matches incoming rows to stored ones by name after model::trimRight and
 * sorts them into added, changed and unchanged. applyImport writes the plan inside a savepoint;
 * when a write fails it rolls back to the savepoint and requeries the cursor. Numbers are compared
 * at each column's decimals, so a difference below that pattern counts as unchanged.
 */
#include "refdb/table_import.h"

#include "model/number_text.h"
#include "model/text.h"
#include "refdb/city_basis.h"

#include <map>
#include <optional>

namespace brumalo::refdb {

namespace {

struct StoredRow {
    std::int64_t rowid = 0;
    TableRow row;
};

std::vector<StoredRow> storedRows(TableCursor& cursor, const TableSchema& schema) {
    std::vector<StoredRow> out;
    if (cursor.count() == 0)
        return out;
    // The current row is remembered so the walk leaves the cursor where it was; with no current
    // row, the cursor ends on the last row instead.
    const std::optional<std::int64_t> remembered =
        cursor.eof() ? std::nullopt : std::optional<std::int64_t>(cursor.bookmark());
    for (cursor.moveFirst(); !cursor.eof(); cursor.moveNext()) {
        // schema.columns is read in order: value 0 is the name and value k+1 is the k-th number.
        const std::vector<Value> values = cursor.read(schema.columns);
        StoredRow s;
        s.rowid = cursor.bookmark();
        s.row.name = toText(values[0], "name");
        for (std::size_t k = 0; k < schema.numbers.size(); ++k)
            s.row.numbers.push_back(
                toDouble(values[k + 1], std::string(schema.numbers[k].name).c_str()));
        out.push_back(std::move(s));
    }
    if (remembered)
        cursor.gotoBookmark(*remembered);
    else
        cursor.moveLast();
    return out;
}

// Whether two numbers of a column look the same at its pattern.
bool sameNumber(const ColumnDef& column, double a, double b) {
    return model::formatFixed(a, column.decimals) == model::formatFixed(b, column.decimals);
}

// A whole column stores an Integer rounded with roundHalfEven32. Any other column stores the
// number read back from its text at the column's decimals.
Value valueOf(const ColumnDef& column, double number) {
    Value v;
    if (column.whole) {
        v.type = Value::Type::Integer;
        v.integer = static_cast<std::int64_t>(model::roundHalfEven32(number));
    } else {
        v.type = Value::Type::Real;
        v.real = model::readLeadingNumber(model::formatFixed(number, column.decimals));
    }
    return v;
}

// The savepoint's name; SQL of our own, nothing of the file's in it.
constexpr const char* kSavepoint = "brumalo_import";

// Undoes what the import wrote; the cursor's list of rows no longer holds.
void undoImport(TableCursor& cursor) {
    try {
        // ROLLBACK TO undoes the writes but keeps the savepoint open; RELEASE then ends it.
        cursor.database().exec(std::string("ROLLBACK TO ") + kSavepoint);
        cursor.database().exec(std::string("RELEASE ") + kSavepoint);
    } catch (const SQLite::Exception&) {
        // The editor's own rollback at closing undoes what is left.
    }
    // requery reloads the ids from the table and makes the first row current.
    cursor.requery();
}

} // namespace

std::vector<TableRow> readTableRows(TableCursor& cursor, const TableSchema& schema) {
    std::vector<TableRow> rows;
    // Drops the rowids and keeps each row's name and numbers in stored order.
    for (StoredRow& s : storedRows(cursor, schema))
        rows.push_back(std::move(s.row));
    return rows;
}

ImportPlan planImport(TableCursor& cursor, const TableSchema& schema,
                      const std::vector<TableRow>& rows) {
    std::map<std::string, StoredRow, std::less<>> byName; // the first row of each name
    // emplace does not overwrite, which is what keeps the first stored row when names repeat after
    // trimming.
    for (StoredRow& s : storedRows(cursor, schema))
        byName.emplace(std::string(model::trimRight(s.row.name)), std::move(s));
    ImportPlan plan;
    for (const TableRow& row : rows) {
        // The same trimRight is applied to the incoming name, and an unmatched row is added with
        // its name as given.
        const auto it = byName.find(model::trimRight(row.name));
        if (it == byName.end()) {
            plan.added.push_back(row);
            continue;
        }
        const std::vector<double>& before = it->second.row.numbers;
        bool same = true;
        // Each number column is compared at its decimals. One difference makes the row changed,
        // and the change carries the stored rowid and the old numbers.
        for (std::size_t k = 0; k < schema.numbers.size(); ++k)
            same = same && sameNumber(schema.numbers[k], before[k], row.numbers[k]);
        if (same)
            ++plan.unchanged;
        else
            plan.changed.push_back({row, it->second.rowid, before});
    }
    return plan;
}

void applyImport(TableCursor& cursor, const TableSchema& schema, const ImportPlan& plan) {
    SQLite::Database& db = cursor.database();
    try {
        // All of the import's writes come after this savepoint, so they can be rolled back
        // together; a failure to open it is reported before anything is written.
        db.exec(std::string("SAVEPOINT ") + kSavepoint);
    } catch (const SQLite::Exception& e) {
        throw DataError(describeDatabaseError(e));
    }
    try {
        // The rows an import writes are the user's: where the table keeps the
        // basis of its rows, theirs says so.
        const bool marked = !schema.basis.empty() && (!plan.changed.empty() || !plan.added.empty());
        if (marked)
            ensureBasisColumn(db, schema);
        // Changed rows update only the number columns, the ones after the name; added rows set
        // every column, the name included.
        std::vector<std::string_view> numbers(schema.columns.begin() + 1, schema.columns.end());
        std::vector<std::string_view> columns(schema.columns.begin(), schema.columns.end());
        if (marked) {
            numbers.push_back(schema.basis);
            columns.push_back(schema.basis);
        }
        for (const ImportChange& c : plan.changed) {
            std::vector<Value> values;
            for (std::size_t k = 0; k < schema.numbers.size(); ++k)
                values.push_back(valueOf(schema.numbers[k], c.row.numbers[k]));
            if (marked)
                values.push_back(userBasisValue());
            // Each change moves the cursor to its stored row by rowid before the update.
            cursor.gotoBookmark(c.rowid);
            cursor.update(numbers, values);
        }
        std::optional<std::int64_t> firstAdded;
        for (const TableRow& row : plan.added) {
            std::vector<Value> values(1);
            values[0].type = Value::Type::Text;
            values[0].text = row.name;
            for (std::size_t k = 0; k < schema.numbers.size(); ++k)
                values.push_back(valueOf(schema.numbers[k], row.numbers[k]));
            if (marked)
                values.push_back(userBasisValue());
            cursor.add(columns, values);
            // The first added row is remembered so it can be made current once the savepoint is
            // released.
            if (!firstAdded)
                firstAdded = cursor.bookmark();
        }
        db.exec(std::string("RELEASE ") + kSavepoint);
        // On success the cursor shows the first added row, or else the first changed one; with
        // neither, this code does not move it.
        if (firstAdded)
            cursor.gotoBookmark(*firstAdded);
        else if (!plan.changed.empty())
            cursor.gotoBookmark(plan.changed.front().rowid);
    } catch (const SQLite::Exception& e) {
        // An SQLite failure is rolled back and reported with describeDatabaseError's text.
        undoImport(cursor);
        throw DataError(describeDatabaseError(e));
    } catch (const Error&) {
        // Other Error exceptions, such as those the cursor throws, are rolled back too and then
        // rethrown unchanged.
        undoImport(cursor);
        throw;
    }
}

} // namespace brumalo::refdb
