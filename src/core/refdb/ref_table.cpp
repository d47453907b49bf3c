#include "refdb/ref_table.h"

#include "model/errors.h"
#include "model/text.h"
#include "os/os.h"
#include "refdb/city_basis.h"
#include "refdb/collation.h"

#include <SQLiteCpp/Transaction.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace brumalo::refdb {

namespace {

// Reads the row at the cursor in full and checks it converts as the caches
// will take it: the name as text, whole numbers as 32-bit integers, reals as
// reals.
std::vector<Value> readRow(TableCursor& cursor, const TableSchema& schema) {
    std::vector<Value> v = cursor.read(schema.columns);
    (void)toText(v[0], "name");
    for (std::size_t k = 0; k < schema.numbers.size(); ++k) {
        const ColumnDef& c = schema.numbers[k];
        const std::string column(c.name);
        if (c.whole)
            (void)toInt32(v[k + 1], column.c_str());
        else
            (void)toDouble(v[k + 1], column.c_str());
    }
    return v;
}

} // namespace

std::unique_ptr<SQLite::Database> openDatabase(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path file = os::pathFromUtf8(path);
    if (path.empty() || !std::filesystem::is_regular_file(file, ec))
        throw DataError(std::filesystem::is_directory(file, ec)
                            ? "Это папка, а не файл базы данных."
                            : "Файл базы данных не найден.");
    auto db = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE);
    db->setBusyTimeout(2000);
    return db;
}

RefTable::RefTable(TableKind kind) : m_kind(kind) {
    m_entries.emplace_back(layout().extra);
}

std::string RefTable::tableName() const {
    return connected() ? std::string(layout().table) : std::string();
}

std::optional<std::string> RefTable::load(const std::string& databasePath) {
    disconnect();
    std::vector<std::string> names;
    try {
        m_db = openDatabase(databasePath);
        // One read transaction for the whole table: the file is locked once.
        SQLite::Transaction read(*m_db, SQLite::TransactionBehavior::DEFERRED);
        m_cursor = std::make_unique<TableCursor>(*m_db, std::string(layout().table));
        // A database from before rows kept their basis has no such column:
        // its rows are of unknown basis.
        const bool withBasis = hasBasisColumn(*m_db, layout());
        for (m_cursor->requery(); !m_cursor->eof(); m_cursor->moveNext()) {
            m_rows.push_back(readRow(*m_cursor, layout()));
            m_basis.push_back(withBasis ? basisOfValue(m_cursor->read(layout().basis))
                                        : ClimateBasis::Unknown);
            std::string name = toText(m_rows.back()[0], "name");
            m_byName.try_emplace(std::string(model::trimRight(name)), m_rows.size() - 1);
            names.push_back(std::move(name));
        }
        m_cursor->moveFirst(); // an empty table fails here
        read.commit();
    } catch (const std::exception& e) {
        disconnect();
        // SQLite's own text is English: say in Russian what it means first.
        const auto* sqlite = dynamic_cast<const SQLite::Exception*>(&e);
        return model::toUpper(databasePath + " - " + std::string(layout().table)) + "\n" +
               (sqlite ? describeDatabaseError(*sqlite) : std::string(e.what()));
    }
    m_path = databasePath;
    // The shipped tables are stored in the list's order already: checking it
    // costs a comparison a row, sorting some eight.
    if (!std::is_sorted(names.begin(), names.end(), nameLess))
        std::stable_sort(names.begin(), names.end(), nameLess);
    m_entries.clear();
    m_entries.emplace_back(layout().extra);
    m_entries.insert(m_entries.end(), names.begin(), names.end());
    return std::nullopt;
}

bool RefTable::holds(std::string_view name) const {
    // The names by which rows are found are the listed names, trimmed.
    return m_byName.find(model::trimRight(name)) != m_byName.end();
}

const std::vector<Value>& RefTable::lookup(std::string_view name) const {
    if (!connected())
        throw DataError("Таблица «" + std::string(layout().table) + "» не подключена.");
    const auto it = m_byName.find(model::trimRight(name));
    if (it == m_byName.end())
        throw DataError("В таблице «" + std::string(layout().table) + "» нет записи «" +
                        std::string(name) + "».");
    return m_rows[it->second];
}

ClimateBasis RefTable::basisOf(std::string_view name) const {
    const std::vector<Value>& row = lookup(name);
    return m_basis[static_cast<std::size_t>(&row - m_rows.data())];
}

void RefTable::disconnect() {
    m_rows.clear();
    m_basis.clear();
    m_byName.clear();
    m_cursor.reset();
    m_db.reset();
    m_path.clear();
    m_entries.clear();
    m_entries.emplace_back(layout().extra);
}

std::vector<std::string> RefTables::loadAll(const std::string& databasePath) {
    std::vector<std::string> failures;
    for (RefTable* t : {&isol, &fen, &city})
        if (auto message = t->load(databasePath))
            failures.push_back(std::move(*message));
    return failures;
}

} // namespace brumalo::refdb
