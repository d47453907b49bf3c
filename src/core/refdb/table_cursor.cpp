/*
 * Keeps a position over the rows of one SQLite table, identified by rowid, and builds its SQL with
 * quoteIdentifier for names and bound parameters for values. requery loads the list of rowids, and
 * after that only add and remove change the list. Values are fetched from the database for the
 * current rowid each time they are read. Prepared statements are cached per SQL text in
 * m_statements and reset before binding, so repeated reads and writes reuse them. Writes go
 * through write, which turns SQLite failures into DuplicateNameError or a DataError with a Russian
 * message from describeDatabaseError.
 */
#include "refdb/table_cursor.h"

#include "model/errors.h"

#include <sqlite3.h>

#include <algorithm>

namespace brumalo::refdb {

namespace {

// Only the type of a blob is recorded; its bytes are not read. SQLITE_NULL and any other code
// become Null.
Value fromColumn(const SQLite::Column& c) {
    Value v;
    switch (c.getType()) {
    case SQLITE_INTEGER:
        v.type = Value::Type::Integer;
        v.integer = c.getInt64();
        break;
    case SQLITE_FLOAT:
        v.type = Value::Type::Real;
        v.real = c.getDouble();
        break;
    case SQLITE_TEXT:
        v.type = Value::Type::Text;
        v.text = c.getString();
        break;
    case SQLITE_BLOB:
        v.type = Value::Type::Blob;
        break;
    default:
        v.type = Value::Type::Null;
        break;
    }
    return v;
}

[[noreturn]] void noCurrentRecord() {
    throw DataError("Нет текущей записи.");
}

// Null and Blob alike bind SQL NULL, through bind with only the index.
void bindValue(SQLite::Statement& q, int index, const Value& v) {
    switch (v.type) {
    case Value::Type::Integer:
        q.bind(index, static_cast<std::int64_t>(v.integer));
        break;
    case Value::Type::Real:
        q.bind(index, v.real);
        break;
    case Value::Type::Text:
        q.bind(index, v.text);
        break;
    case Value::Type::Null:
    case Value::Type::Blob:
        q.bind(index);
        break;
    }
}

// The columns {a, b} with the suffix " = ?" give `a` = ?, `b` = ?.
std::string columnList(std::span<const std::string_view> columns, const char* suffix) {
    std::string out;
    for (std::size_t k = 0; k < columns.size(); ++k)
        out += (k ? ", " : "") + quoteIdentifier(columns[k]) + suffix;
    return out;
}

} // namespace

std::string quoteIdentifier(std::string_view name) {
    // Backquotes, not double quotes: SQLite reads a double-quoted name that
    // matches no column as a text literal, which would hide a missing column.
    std::string out = "`";
    for (const char c : name) {
        // A backquote inside the name is doubled: a`b becomes `a``b`.
        if (c == '`')
            out += '`';
        out += c;
    }
    return out + '`';
}

TableCursor::TableCursor(SQLite::Database& db, std::string table)
    : m_db(db), m_table(std::move(table)) {
    // requery runs at once, so a table that cannot be read throws from the constructor.
    requery();
}

void TableCursor::requery() {
    m_rows.clear();
    // ORDER BY rowid fixes the order the cursor walks, and the whole list of ids is loaded up
    // front.
    SQLite::Statement q(m_db, "SELECT rowid FROM " + quoteIdentifier(m_table) + " ORDER BY rowid");
    while (q.executeStep())
        m_rows.push_back(q.getColumn(0).getInt64());
    // An empty table starts with no current row (-1); otherwise the first row is current.
    m_pos = m_rows.empty() ? -1 : 0;
}

void TableCursor::moveFirst() {
    if (m_rows.empty())
        noCurrentRecord();
    m_pos = 0;
}

// Moving from eof throws. Moving off the last row is allowed and lands past it (m_pos == count()).
void TableCursor::moveNext() {
    if (eof())
        noCurrentRecord();
    ++m_pos;
}

// From row 0 this gives -1, which is also eof; a further move from there throws.
void TableCursor::movePrevious() {
    if (eof())
        noCurrentRecord();
    --m_pos;
}

void TableCursor::moveLast() {
    if (m_rows.empty())
        noCurrentRecord();
    m_pos = count() - 1;
}

bool TableCursor::findFirstByName(std::string_view name) {
    // The name is bound as parameter 1. The cached statement is reset first, because an earlier
    // use may have left it mid-step.
    auto& q = statementFor("SELECT rowid FROM " + quoteIdentifier(m_table) + " WHERE " +
                           quoteIdentifier("name") + " = ? ORDER BY rowid LIMIT 1");
    q.reset();
    q.bind(1, std::string(name));
    if (!q.executeStep())
        return false;
    const std::int64_t rowid = q.getColumn(0).getInt64();
    // Resetting here leaves the cached statement ready for its next use.
    q.reset();
    // A linear search over the loaded ids; a row that is in the table but not in m_rows gives
    // false and keeps the position.
    const auto it = std::find(m_rows.begin(), m_rows.end(), rowid);
    if (it == m_rows.end())
        return false; // a row added since the cursor was opened
    m_pos = static_cast<int>(it - m_rows.begin());
    return true;
}

std::int64_t TableCursor::currentRowid() const {
    if (eof())
        noCurrentRecord();
    return m_rows[static_cast<std::size_t>(m_pos)];
}

Value TableCursor::read(std::string_view column) {
    // Wraps the one column in a one-element span and returns the single Value.
    const std::string_view one[] = {column};
    return read(std::span<const std::string_view>(one)).front();
}

std::vector<Value> TableCursor::read(std::span<const std::string_view> columns) {
    const std::int64_t rowid = currentRowid();
    std::string sql = "SELECT ";
    for (std::size_t k = 0; k < columns.size(); ++k)
        sql += (k ? ", " : "") + quoteIdentifier(columns[k]);
    sql += " FROM " + quoteIdentifier(m_table) + " WHERE rowid = ?";
    // The SQL depends on the set of columns, so each distinct column list gets its own cached
    // statement.
    auto& q = statementFor(sql);
    q.reset();
    q.bind(1, static_cast<std::int64_t>(rowid));
    // No row for this rowid means the row was deleted outside this cursor, even though the cursor
    // still lists it.
    if (!q.executeStep()) {
        q.reset();
        throw DataError("Запись удалена.");
    }
    std::vector<Value> out;
    out.reserve(columns.size());
    // The values come back in the order the columns were asked for.
    for (int k = 0; k < static_cast<int>(columns.size()); ++k)
        out.push_back(fromColumn(q.getColumn(k)));
    q.reset();
    return out;
}

void TableCursor::update(std::span<const std::string_view> columns,
                         std::span<const std::string> values) {
    const std::int64_t rowid = currentRowid();
    std::string sql = "UPDATE " + quoteIdentifier(m_table) + " SET ";
    for (std::size_t k = 0; k < columns.size(); ++k)
        sql += (k ? ", " : "") + quoteIdentifier(columns[k]) + " = ?";
    sql += " WHERE rowid = ?";
    auto& q = statementFor(sql);
    q.reset();
    // Column k binds to parameter k+1, and the rowid binds to the last parameter; values must hold
    // at least as many entries as columns.
    for (std::size_t k = 0; k < columns.size(); ++k)
        q.bind(static_cast<int>(k + 1), values[k]);
    q.bind(static_cast<int>(columns.size() + 1), static_cast<std::int64_t>(rowid));
    write(q);
}

void TableCursor::update(std::span<const std::string_view> columns, std::span<const Value> values) {
    const std::int64_t rowid = currentRowid();
    auto& q = statementFor("UPDATE " + quoteIdentifier(m_table) + " SET " +
                           columnList(columns, " = ?") + " WHERE rowid = ?");
    q.reset();
    for (std::size_t k = 0; k < columns.size(); ++k)
        bindValue(q, static_cast<int>(k + 1), values[k]);
    q.bind(static_cast<int>(columns.size() + 1), static_cast<std::int64_t>(rowid));
    write(q);
}

void TableCursor::add(std::span<const std::string_view> columns, std::span<const Value> values) {
    std::string params;
    // One '?' per column: three columns give "?, ?, ?".
    for (std::size_t k = 0; k < columns.size(); ++k)
        params += k ? ", ?" : "?";
    auto& q = statementFor("INSERT INTO " + quoteIdentifier(m_table) + " (" +
                           columnList(columns, "") + ") VALUES (" + params + ")");
    q.reset();
    for (std::size_t k = 0; k < columns.size(); ++k)
        bindValue(q, static_cast<int>(k + 1), values[k]);
    write(q);
    // Reached only after the insert succeeded; the new row's id becomes the last listed row and
    // the current one.
    m_rows.push_back(m_db.getLastInsertRowid());
    m_pos = count() - 1;
}

void TableCursor::remove() {
    const std::int64_t rowid = currentRowid();
    auto& q = statementFor("DELETE FROM " + quoteIdentifier(m_table) + " WHERE rowid = ?");
    q.reset();
    q.bind(1, static_cast<std::int64_t>(rowid));
    write(q);
    // The id leaves the list only after the delete succeeded, and the row that followed moves into
    // m_pos and becomes current.
    m_rows.erase(m_rows.begin() + m_pos);
    if (m_pos >= count())
        m_pos = count() - 1; // -1 (none) when the table is empty
}

void TableCursor::write(SQLite::Statement& q) {
    try {
        q.exec();
    } catch (const SQLite::Exception& e) {
        (void)q.tryReset();
        // Only the extended code for a UNIQUE violation becomes DuplicateNameError; any other
        // constraint failure gets describeDatabaseError's text.
        if (e.getExtendedErrorCode() == SQLITE_CONSTRAINT_UNIQUE)
            throw DuplicateNameError("В таблице «" + m_table + "» уже есть запись с таким именем.");
        throw DataError(describeDatabaseError(e));
    }
    (void)q.tryReset();
}

std::int64_t TableCursor::bookmark() const {
    // The bookmark is just the rowid, and taking one without a current row throws.
    return currentRowid();
}

void TableCursor::gotoBookmark(std::int64_t rowid) {
    // Only rowids in the loaded list are accepted, so a bookmark taken before a requery still
    // works only if its row is still in the table.
    const auto it = std::find(m_rows.begin(), m_rows.end(), rowid);
    if (it == m_rows.end())
        throw DataError("Недопустимая закладка.");
    m_pos = static_cast<int>(it - m_rows.begin());
}

std::string describeDatabaseError(const SQLite::Exception& e) {
    const char* meaning = "Ошибка базы данных.";
    switch (e.getErrorCode()) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
        meaning = "Файл базы данных недоступен для записи.";
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        meaning = "База данных занята другой программой.";
        break;
    case SQLITE_FULL:
        meaning = "Недостаточно места на диске.";
        break;
    case SQLITE_IOERR:
        meaning = "Ошибка чтения или записи файла базы данных.";
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        meaning = "Файл базы данных повреждён.";
        break;
    case SQLITE_CANTOPEN:
        meaning = "Не удаётся открыть файл базы данных.";
        break;
    case SQLITE_CONSTRAINT:
        meaning = "Значение не допускается таблицей.";
        break;
    case SQLITE_MISMATCH:
    case SQLITE_RANGE:
        meaning = "Значение не подходит для поля таблицы.";
        break;
    // An unknown code keeps the general meaning, and SQLite's own text still follows it.
    default:
        break;
    }
    return std::string(meaning) + "\n(" + e.what() + ")";
}

SQLite::Statement& TableCursor::statementFor(const std::string& sql) {
    // operator[] creates an empty slot for SQL not seen before, and a statement is prepared into
    // it once. The returned reference stays valid because the map owns the statement through a
    // unique_ptr, and map nodes do not move.
    auto& slot = m_statements[sql];
    if (!slot)
        slot = std::make_unique<SQLite::Statement>(m_db, sql);
    return *slot;
}

} // namespace brumalo::refdb
