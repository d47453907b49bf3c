#include "refdb/table_cursor.h"

#include "model/errors.h"

#include <sqlite3.h>

#include <algorithm>

namespace brumalo::refdb {

namespace {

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

} // namespace

std::string quoteIdentifier(std::string_view name) {
    // Backquotes, not double quotes: SQLite reads a double-quoted name that
    // matches no column as a text literal, which would hide a missing column.
    std::string out = "`";
    for (const char c : name) {
        if (c == '`')
            out += '`';
        out += c;
    }
    return out + '`';
}

TableCursor::TableCursor(SQLite::Database& db, std::string table)
    : m_db(db), m_table(std::move(table)) {
    requery();
}

void TableCursor::requery() {
    m_rows.clear();
    SQLite::Statement q(m_db, "SELECT rowid FROM " + quoteIdentifier(m_table) + " ORDER BY rowid");
    while (q.executeStep())
        m_rows.push_back(q.getColumn(0).getInt64());
    m_pos = m_rows.empty() ? -1 : 0;
}

void TableCursor::moveFirst() {
    if (m_rows.empty())
        noCurrentRecord();
    m_pos = 0;
}

void TableCursor::moveNext() {
    if (eof())
        noCurrentRecord();
    ++m_pos;
}

void TableCursor::moveLast() {
    if (m_rows.empty())
        noCurrentRecord();
    m_pos = count() - 1;
}

bool TableCursor::findFirstByName(std::string_view name) {
    auto& q = statementFor("SELECT rowid FROM " + quoteIdentifier(m_table) + " WHERE " +
                           quoteIdentifier("name") + " = ? ORDER BY rowid LIMIT 1");
    q.reset();
    q.bind(1, std::string(name));
    if (!q.executeStep())
        return false;
    const std::int64_t rowid = q.getColumn(0).getInt64();
    q.reset();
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
    const std::string_view one[] = {column};
    return read(std::span<const std::string_view>(one)).front();
}

std::vector<Value> TableCursor::read(std::span<const std::string_view> columns) {
    const std::int64_t rowid = currentRowid();
    std::string sql = "SELECT ";
    for (std::size_t k = 0; k < columns.size(); ++k)
        sql += (k ? ", " : "") + quoteIdentifier(columns[k]);
    sql += " FROM " + quoteIdentifier(m_table) + " WHERE rowid = ?";
    auto& q = statementFor(sql);
    q.reset();
    q.bind(1, static_cast<std::int64_t>(rowid));
    if (!q.executeStep()) {
        q.reset();
        throw DataError("Запись удалена.");
    }
    std::vector<Value> out;
    out.reserve(columns.size());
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
    for (std::size_t k = 0; k < columns.size(); ++k)
        q.bind(static_cast<int>(k + 1), values[k]);
    q.bind(static_cast<int>(columns.size() + 1), static_cast<std::int64_t>(rowid));
    q.exec();
    q.reset();
}

std::int64_t TableCursor::bookmark() const {
    return currentRowid();
}

void TableCursor::gotoBookmark(std::int64_t rowid) {
    const auto it = std::find(m_rows.begin(), m_rows.end(), rowid);
    if (it == m_rows.end())
        throw DataError("Недопустимая закладка.");
    m_pos = static_cast<int>(it - m_rows.begin());
}

SQLite::Statement& TableCursor::statementFor(const std::string& sql) {
    auto& slot = m_statements[sql];
    if (!slot)
        slot = std::make_unique<SQLite::Statement>(m_db, sql);
    return *slot;
}

} // namespace brumalo::refdb
