#pragma once
// TableCursor: a position in one table of a reference database, over its rows
// in stored order (rowid). It moves first/previous/next/last, reads columns of
// the current row by name, finds the first row with a given name (always a
// bound parameter, never the name pasted into SQL), counts the rows, remembers
// a row to return to, and for the reference editors adds a row, writes
// columns of the current row and deletes it.
//
// The cursor holds the list of row ids taken when it was opened (or requeried)
// and kept up to date by its own additions and deletions; the values are read
// from the database when asked for.

#include "model/errors.h"
#include "refdb/value.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::refdb {

// A write that would give a row the "name" another row of the table has (the
// table's UNIQUE constraint). Every other failed write is a DataError with a
// description in Russian.
class DuplicateNameError : public DataError {
public:
    using DataError::DataError;
};

class TableCursor {
public:
    // Opens the table on all its rows. Throws SQLite::Exception when the table
    // cannot be read.
    TableCursor(SQLite::Database& db, std::string table);

    // Takes the table's rows anew and moves to the first.
    void requery();

    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }
    // Past the last row (or before the first): no current row.
    [[nodiscard]] bool eof() const { return m_pos < 0 || m_pos >= count(); }

    // Moving to the first or last row of an empty table fails with DataError
    // ("no current record"), as does reading without a current row.
    void moveFirst();
    void moveNext();
    void moveLast();
    // From the first row this goes before it (eof()).
    void movePrevious();

    // Moves to the first row (in stored order) whose "name" equals `name`;
    // false, and the position unchanged, when there is none.
    [[nodiscard]] bool findFirstByName(std::string_view name);

    // Columns of the current row. Throws SQLite::Exception for a missing
    // column, DataError without a current row.
    [[nodiscard]] Value read(std::string_view column);
    [[nodiscard]] std::vector<Value> read(std::span<const std::string_view> columns);

    // Writes texts into columns of the current row (bound parameters).
    void update(std::span<const std::string_view> columns, std::span<const std::string> values);
    // Writes values into columns of the current row, each bound with its own
    // type. Throws DuplicateNameError or DataError; the row is then unchanged.
    void update(std::span<const std::string_view> columns, std::span<const Value> values);
    // Appends a row with these columns (the others take their defaults); it
    // becomes the last and current row. Throws as update() does.
    void add(std::span<const std::string_view> columns, std::span<const Value> values);
    // Deletes the current row. The row after it becomes current, or the new
    // last row when it was the last (none when the table is then empty).
    // Throws DataError.
    void remove();

    // The current row, to return to with gotoBookmark.
    [[nodiscard]] std::int64_t bookmark() const;
    void gotoBookmark(std::int64_t rowid);

    [[nodiscard]] const std::string& table() const { return m_table; }
    [[nodiscard]] SQLite::Database& database() { return m_db; }

private:
    SQLite::Statement& statementFor(const std::string& sql);
    // Runs a statement that writes; SQLite's failures become our errors.
    void write(SQLite::Statement& q);
    [[nodiscard]] std::int64_t currentRowid() const;

    SQLite::Database& m_db;
    std::string m_table;
    std::vector<std::int64_t> m_rows;
    int m_pos = -1;
    std::map<std::string, std::unique_ptr<SQLite::Statement>> m_statements;
};

// `name` as an SQL identifier (in backquotes, which never turn into a text).
[[nodiscard]] std::string quoteIdentifier(std::string_view name);

// What a failure of SQLite means to the user, in Russian, followed by
// SQLite's own text.
[[nodiscard]] std::string describeDatabaseError(const SQLite::Exception& e);

} // namespace brumalo::refdb
