#include "refdb/user_copy.h"

#include "model/posix_file.h"

#include "model/errors.h"
#include "model/program_files.h"
#include "model/project_file.h"
#include "refdb/ref_table.h"
#include "refdb/table_cursor.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace brumalo::refdb {

namespace {

namespace fs = std::filesystem;

// ---- files ----------------------------------------------------------------

using model::Fd;

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readBytes(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    std::string bytes;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        bytes.append(buf, static_cast<std::size_t>(n));
    }
}

void makeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw FileError("Не удалось создать папку «" + folder.string() +
                        "»: " + model::fileErrorReason(ec.value()) + ".");
}

// Copies `from` to a new file beside `to` and renames it over `to`.
void copyFile(const std::string& from, const std::string& to) {
    auto fail = [&](int err) {
        throw FileError("Не удалось скопировать файл «" + from + "» в «" + to +
                        "»: " + model::fileErrorReason(err) + ".");
    };
    errno = 0;
    const std::optional<std::string> bytes = readBytes(from);
    if (!bytes)
        fail(errno != 0 ? errno : EISDIR);
    const fs::path target(to);
    makeFolder(target.parent_path());
    std::random_device rd;
    std::string temp;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temp = (target.parent_path() /
                ("." + target.filename().string() + ".tmp" + std::to_string(rd() % 1000000)))
                   .string();
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST)
            fail(errno);
    }
    if (raw < 0)
        fail(EEXIST);
    Fd fd(raw);
    auto failRemoving = [&](int err) {
        ::unlink(temp.c_str());
        fail(err);
    };
    if (const int err = model::writeAll(
            fd.get(), reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()))
        failRemoving(err);
    if (::fsync(fd.get()) != 0)
        failRemoving(errno);
    if (const int err = fd.close())
        failRemoving(err);
    if (::rename(temp.c_str(), to.c_str()) != 0)
        failRemoving(errno);
}

// ---- rows -----------------------------------------------------------------

// Every row of the table by name, in stored order.
struct TableRows {
    std::vector<std::vector<Value>> rows;
    std::map<std::string, std::size_t> byName;

    [[nodiscard]] const std::vector<Value>* find(const std::string& name) const {
        const auto it = byName.find(name);
        return it == byName.end() ? nullptr : &rows[it->second];
    }
};

TableRows readTable(SQLite::Database& db, const TableSchema& schema) {
    TableRows t;
    TableCursor cursor(db, std::string(schema.table));
    for (cursor.requery(); !cursor.eof(); cursor.moveNext()) {
        std::vector<Value> row = cursor.read(schema.columns);
        if (row[0].type != Value::Type::Text)
            continue; // a row without a name cannot be matched
        if (t.byName.try_emplace(row[0].text, t.rows.size()).second)
            t.rows.push_back(std::move(row));
    }
    return t;
}

// The rows of every table, by TableKind.
using DatabaseRows = std::map<TableKind, TableRows>;

DatabaseRows readDatabase(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        throw DataError("Файл базы данных «" + path + "» не найден.");
    try {
        SQLite::Database db(path, SQLite::OPEN_READONLY);
        db.setBusyTimeout(2000);
        SQLite::Transaction read(db, SQLite::TransactionBehavior::DEFERRED);
        DatabaseRows out;
        for (const TableKind kind : allTableKinds())
            out[kind] = readTable(db, schemaOf(kind));
        return out;
    } catch (const SQLite::Exception& e) {
        throw DataError(path + "\n" + describeDatabaseError(e));
    }
}

// Equal as the program reads them: numbers by value, whatever their storage.
bool sameRow(const std::vector<Value>& a, const std::vector<Value>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const auto x = numberOf(a[k]);
        const auto y = numberOf(b[k]);
        if (x && y ? *x != *y : (a[k].type != b[k].type || a[k].text != b[k].text))
            return false;
    }
    return true;
}

} // namespace

UserCopy UserCopy::of(const std::string& programFolder, const std::string& dataFolder,
                      std::string_view file) {
    const std::string shippedFolder = model::inProgramFolder(dataFolder, model::ShippedFolder);
    return {model::inProgramFolder(programFolder, file), model::inProgramFolder(dataFolder, file),
            model::inProgramFolder(shippedFolder, file)};
}

bool makeUserCopy(const UserCopy& files) {
    std::error_code ec;
    if (fs::exists(files.copy, ec))
        return false;
    copyFile(files.shipped, files.base);
    copyFile(files.shipped, files.copy);
    return true;
}

bool shippedChanged(const UserCopy& files) {
    const auto shipped = readBytes(files.shipped);
    return shipped && shipped != readBytes(files.base);
}

void takeShippedAsBase(const UserCopy& files) {
    copyFile(files.shipped, files.base);
}

void replaceUserCopy(const UserCopy& files) {
    copyFile(files.shipped, files.copy);
    copyFile(files.shipped, files.base);
}

int ShippedUpdate::added() const {
    int n = 0;
    for (const Row& r : rows)
        n += r.correction ? 0 : 1;
    return n;
}

int ShippedUpdate::corrected() const {
    return static_cast<int>(rows.size()) - added();
}

ShippedUpdate planShippedUpdate(const UserCopy& files) {
    const DatabaseRows shipped = readDatabase(files.shipped);
    const DatabaseRows copy = readDatabase(files.copy);
    DatabaseRows base;
    try {
        base = readDatabase(files.base);
    } catch (const DataError&) {
        // Without a base every row of the copy counts as the user's.
    }
    ShippedUpdate update;
    for (const TableKind kind : allTableKinds()) {
        const TableRows& mine = copy.at(kind);
        const TableRows& was = base[kind];
        for (const std::vector<Value>& row : shipped.at(kind).rows) {
            const std::string& name = row[0].text;
            const std::vector<Value>* before = was.find(name);
            const std::vector<Value>* current = mine.find(name);
            if (!before && !current)
                update.rows.push_back({kind, row, false});
            else if (before && current && !sameRow(row, *before) && sameRow(*current, *before))
                update.rows.push_back({kind, row, true});
        }
    }
    return update;
}

void applyShippedUpdate(const UserCopy& files, const ShippedUpdate& update) {
    try {
        const auto db = openDatabase(files.copy);
        SQLite::Transaction write(*db, SQLite::TransactionBehavior::IMMEDIATE);
        std::map<TableKind, std::unique_ptr<TableCursor>> cursors;
        for (const ShippedUpdate::Row& row : update.rows) {
            const TableSchema& schema = schemaOf(row.kind);
            auto& cursor = cursors[row.kind];
            if (!cursor)
                cursor = std::make_unique<TableCursor>(*db, std::string(schema.table));
            if (!row.correction)
                cursor->add(schema.columns, row.values);
            else if (cursor->findFirstByName(row.values[0].text))
                cursor->update(schema.columns, row.values);
        }
        cursors.clear();
        write.commit();
    } catch (const SQLite::Exception& e) {
        throw DataError(files.copy + "\n" + describeDatabaseError(e));
    } catch (const DataError& e) {
        throw DataError(files.copy + "\n" + e.what());
    }
    takeShippedAsBase(files);
}

} // namespace brumalo::refdb
