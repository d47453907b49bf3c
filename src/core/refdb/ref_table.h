#pragma once
// RefTable: the source of one reference table ("isol", "fen" or "city") and
// the entries of its picklists.
//
// Data flow: load() connects to the database file anew, reads every row in
// full (a row whose number cannot be read fails the load), keeps the rows as
// read and the names in alphabetical order after the list's extra entry. The
// lookups of the fill operations (fill.h), which copy the chosen row into the
// caches the calculation reads, are answered from the rows read: showing a
// project never goes back to the file, and what an editor commits is seen
// after the next load. The source stays connected between loads (that is
// what marks the table available). A failed load leaves the source
// unconnected and the list with only its extra entry.

#include "model/caches.h"
#include "refdb/schema.h"
#include "refdb/table_cursor.h"

#include <SQLiteCpp/Database.h>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brumalo::refdb {

// Opens an existing database file for reading and writing. Never creates a
// missing file. Throws SQLite::Exception, or DataError for a missing file.
[[nodiscard]] std::unique_ptr<SQLite::Database> openDatabase(const std::string& path);

class RefTable {
public:
    explicit RefTable(TableKind kind);

    // Loads the table from `databasePath`. On failure returns the message the
    // user sees: the path, " - " and the table name in capitals, a line feed
    // and the error's own text.
    [[nodiscard]] std::optional<std::string> load(const std::string& databasePath);

    [[nodiscard]] bool connected() const { return m_cursor != nullptr; }
    // The connected database and table; both empty while unconnected.
    [[nodiscard]] const std::string& databasePath() const { return m_path; }
    [[nodiscard]] std::string tableName() const;
    [[nodiscard]] TableKind kind() const { return m_kind; }
    [[nodiscard]] const TableSchema& layout() const { return schemaOf(m_kind); }

    // The extra entry, then the names of the rows in alphabetical order.
    [[nodiscard]] const std::vector<std::string>& entries() const { return m_entries; }
    // Whether `name` (trailing spaces ignored) is one of the table's names.
    [[nodiscard]] bool holds(std::string_view name) const;

    // The columns, in layout order, of the first row (in stored order) named
    // `name`, compared exactly but for trailing spaces (as the lists compare
    // names). Throws DataError when unconnected or not found.
    [[nodiscard]] const std::vector<Value>& lookup(std::string_view name) const;
    // What the figures of that row rest on (city_basis.h): Unknown in a
    // table without a basis column. Throws as lookup() does.
    [[nodiscard]] ClimateBasis basisOf(std::string_view name) const;

    // The open cursor, or null while unconnected.
    [[nodiscard]] TableCursor* cursor() { return m_cursor.get(); }

private:
    void disconnect();

    TableKind m_kind;
    std::string m_path;
    std::unique_ptr<SQLite::Database> m_db;
    std::unique_ptr<TableCursor> m_cursor;
    std::vector<std::string> m_entries;
    // The rows as read by the last load, and the first row of each name
    // (without its trailing spaces).
    std::vector<std::vector<Value>> m_rows;
    std::vector<ClimateBasis> m_basis; // of each row of m_rows
    // Looked up by a view of the name, without a copy.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> m_byName;
};

// The three sources together.
struct RefTables {
    RefTable isol{TableKind::Isol};
    RefTable fen{TableKind::Fen};
    RefTable city{TableKind::City};

    // Loads the three tables; returns the messages of those that failed.
    std::vector<std::string> loadAll(const std::string& databasePath);
};

} // namespace brumalo::refdb
