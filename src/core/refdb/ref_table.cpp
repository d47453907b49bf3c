#include "refdb/ref_table.h"

#include "model/errors.h"
#include "model/text.h"
#include "refdb/collation.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace brumalo::refdb {

namespace {

constexpr TableLayout kIsol{"isol", "(нет)", {"name", "thickness", "htk", ""}, 3};
constexpr TableLayout kFen{"fen", "(нет)", {"name", "u", "shgc", ""}, 3};
constexpr TableLayout kCity{
    "city", "(параметры по умолчанию)", {"name", "geolat", "hwtemp", "hwhum"}, 4};

// Reads the row at the cursor in full, as the caches will take it.
std::string readRow(TableCursor& cursor, const TableLayout& layout) {
    const std::vector<Value> v = cursor.read(std::span<const std::string_view>(
        layout.columns.data(), static_cast<std::size_t>(layout.columnCount)));
    const std::string name = toText(v[0], "name");
    if (&layout == &kCity) {
        (void)toInt32(v[1], "geolat");
        (void)toInt32(v[2], "hwtemp");
        (void)toInt32(v[3], "hwhum");
    } else if (&layout == &kIsol) {
        (void)toInt32(v[1], "thickness");
        (void)toDouble(v[2], "htk");
    } else {
        (void)toDouble(v[1], "u");
        (void)toDouble(v[2], "shgc");
    }
    return name;
}

} // namespace

const TableLayout& layoutOf(TableKind kind) {
    switch (kind) {
    case TableKind::Isol:
        return kIsol;
    case TableKind::Fen:
        return kFen;
    case TableKind::City:
        return kCity;
    }
    return kIsol;
}

std::unique_ptr<SQLite::Database> openDatabase(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        throw DataError(std::filesystem::is_directory(path, ec)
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
        m_cursor = std::make_unique<TableCursor>(*m_db, std::string(layout().table));
        for (m_cursor->requery(); !m_cursor->eof(); m_cursor->moveNext())
            names.push_back(readRow(*m_cursor, layout()));
        m_cursor->moveFirst(); // an empty table fails here
    } catch (const std::exception& e) {
        disconnect();
        return model::toUpper(databasePath + " - " + std::string(layout().table)) + "\n" + e.what();
    }
    m_path = databasePath;
    std::stable_sort(names.begin(), names.end(), nameLess);
    m_entries.clear();
    m_entries.emplace_back(layout().extra);
    m_entries.insert(m_entries.end(), names.begin(), names.end());
    return std::nullopt;
}

bool RefTable::holds(std::string_view name) const {
    const std::string_view wanted = model::trimRight(name);
    return std::any_of(m_entries.begin() + 1, m_entries.end(),
                       [&](const std::string& e) { return model::trimRight(e) == wanted; });
}

std::vector<Value> RefTable::lookup(std::string_view name) {
    if (!connected())
        throw DataError("Таблица «" + std::string(layout().table) + "» не подключена.");
    if (!m_cursor->findFirstByName(name))
        throw DataError("В таблице «" + std::string(layout().table) + "» нет записи «" +
                        std::string(name) + "».");
    return m_cursor->read(std::span<const std::string_view>(
        layout().columns.data(), static_cast<std::size_t>(layout().columnCount)));
}

void RefTable::disconnect() {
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
