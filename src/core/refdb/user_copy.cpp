/*
 * Keeps a user's writable copy of a shipped SQLite database in step with newer shipped files.
 * Whole-file copies through a replacement file make the copy and its base. planShippedUpdate reads
 * the shipped file, the base and the copy whole into TableRows keyed by name, and compares each
 * shipped row with the other two. applyShippedUpdate writes the planned rows and bases into the
 * copy in one IMMEDIATE transaction, then takes the shipped file as the new base. Rows are matched
 * by their first column, the name, at every step.
 */
#include "refdb/user_copy.h"

#include "model/errors.h"
#include "model/program_files.h"
#include "model/project_file.h"
#include "os/os.h"
#include "refdb/city_basis.h"
#include "refdb/ref_table.h"
#include "refdb/table_cursor.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <array>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <span>

namespace brumalo::refdb {

namespace {

namespace fs = std::filesystem;

// ---- files ----------------------------------------------------------------

// The whole file, or nothing when it cannot be read (`err`: why, an errno value).
std::optional<std::string> readBytes(const std::string& path, int& err) {
    // Reads in 64 KiB chunks and stops at the first short read. A 70000-byte file takes one full
    // chunk, then 4464 bytes. A file whose size is an exact multiple of the chunk ends with a read
    // of 0 bytes.
    os::File file;
    if ((err = file.open(os::pathFromUtf8(path), os::File::Mode::Read)) != 0)
        return std::nullopt;
    // A path that opens but is not a plain file is refused with EISDIR, so copyFile still has a
    // reason to name.
    if (file.kind() != os::Kind::File) {
        err = EISDIR;
        return std::nullopt;
    }
    std::string bytes;
    std::array<unsigned char, 1 << 16> buf;
    for (;;) {
        std::size_t got = 0;
        if ((err = file.read(buf, got)) != 0)
            return std::nullopt;
        bytes.append(reinterpret_cast<const char*>(buf.data()), got);
        if (got < buf.size())
            return bytes;
    }
}

// For callers that only need to know whether the bytes could be read, not why.
std::optional<std::string> readBytes(const std::string& path) {
    int err = 0;
    return readBytes(path, err);
}

void makeFolder(const fs::path& folder) {
    model::makeFolder(os::utf8Of(folder));
}

// Copies `from` to a new file beside `to` and renames it over `to`.
void copyFile(const std::string& from, const std::string& to) {
    // A failure at any step throws the same FileError, naming both paths and the errno reason.
    auto fail = [&](int err) {
        throw FileError("Не удалось скопировать файл «" + from + "» в «" + to +
                        "»: " + model::fileErrorReason(err) + ".");
    };
    int err = 0;
    const std::optional<std::string> bytes = readBytes(from, err);
    if (!bytes)
        fail(err);
    const fs::path target = os::pathFromUtf8(to);
    // The target's folder is made first, so a data folder or its "shipped" folder that does not
    // exist yet needs no earlier step.
    makeFolder(target.parent_path());
    os::Replacement next;
    if ((err = next.create(target)) != 0)
        fail(err);
    if ((err = next.file().write(
             std::span(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size()))) != 0)
        fail(err);
    if ((err = next.commit()) != 0)
        fail(err);
}

// ---- rows -----------------------------------------------------------------

// Every row of the table by name, in stored order, with its basis (Null in
// a table without the column).
struct TableRows {
    // Parallel to bases: rows[i] and bases[i] belong to one row, and byName maps a name to that
    // index.
    std::vector<std::vector<Value>> rows;
    std::vector<Value> bases;
    std::map<std::string, std::size_t> byName;

    [[nodiscard]] const std::vector<Value>* find(const std::string& name) const {
        const auto it = byName.find(name);
        return it == byName.end() ? nullptr : &rows[it->second];
    }
    // Takes a reference into `rows`, as find returns, and turns its address back into an index. A
    // row from another TableRows, or a copy of one, is not valid here.
    [[nodiscard]] const Value& basisOf(const std::vector<Value>& row) const {
        return bases[static_cast<std::size_t>(&row - rows.data())];
    }
};

// A duplicate name keeps its first row in stored order; later rows of that name, and their basis,
// are not kept.
TableRows readTable(SQLite::Database& db, const TableSchema& schema) {
    TableRows t;
    TableCursor cursor(db, std::string(schema.table));
    const bool withBasis = hasBasisColumn(db, schema);
    for (cursor.requery(); !cursor.eof(); cursor.moveNext()) {
        std::vector<Value> row = cursor.read(schema.columns);
        if (row[0].type != Value::Type::Text)
            continue; // a row without a name cannot be matched
        if (t.byName.try_emplace(row[0].text, t.rows.size()).second) {
            t.rows.push_back(std::move(row));
            t.bases.push_back(withBasis ? cursor.read(schema.basis) : Value{});
        }
    }
    return t;
}

// The rows of every table, by TableKind.
using DatabaseRows = std::map<TableKind, TableRows>;

// The file is checked first, so a missing path gives "not found" rather than an SQLite error. It
// is opened read-only and waits up to 2 s for a lock. All tables are read in one deferred
// transaction that is never committed, so every table comes from the same state of the file.
DatabaseRows readDatabase(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(os::pathFromUtf8(path), ec))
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

// The copy is written last, and its existence marks the work as done. A failure before it leaves
// no copy, and the next call copies both files again. An existing copy is left alone, and so is
// its base.
bool makeUserCopy(const UserCopy& files) {
    std::error_code ec;
    if (fs::exists(os::pathFromUtf8(files.copy), ec))
        return false;
    copyFile(files.shipped, files.base);
    copyFile(files.shipped, files.copy);
    return true;
}

// A missing base reads as nothing, and so differs from any shipped file that can be read.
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

// The corrections are the rows left once the additions are taken out.
int ShippedUpdate::corrected() const {
    return static_cast<int>(rows.size()) - added();
}

// The shipped file and the copy must be readable. If the base cannot be read, `base` stays an
// empty map, and base[kind] below then yields an empty TableRows in which no name is found.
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
            const Value& basis = shipped.at(kind).basisOf(row);
            // There are three cases by name. A name in neither the base nor the copy is a new row.
            // A name in both, with the copy still equal to the base and the shipped row different,
            // is a correction. When all three are equal, the copy has no known basis and the
            // shipped row has one, only the basis is taken. A name only in the copy, a name only
            // in the base, or a copy that differs from the base gives nothing.
            if (!before && !current)
                update.rows.push_back({kind, row, false, basis});
            else if (before && current && !sameRow(row, *before) && sameRow(*current, *before))
                update.rows.push_back({kind, row, true, basis});
            else if (before && current && sameRow(row, *before) && sameRow(*current, *before) &&
                     basisOfValue(mine.basisOf(*current)) == ClimateBasis::Unknown &&
                     basisOfValue(basis) != ClimateBasis::Unknown)
                update.bases.push_back({kind, name, basis});
        }
    }
    return update;
}

void applyShippedUpdate(const UserCopy& files, const ShippedUpdate& update) {
    try {
        const auto db = openDatabase(files.copy);
        // IMMEDIATE takes the write lock at the start, so a busy database fails before any row is
        // written.
        SQLite::Transaction write(*db, SQLite::TransactionBehavior::IMMEDIATE);
        std::map<TableKind, std::unique_ptr<TableCursor>> cursors;
        // One cursor per table, made on first use and reused for every later row of that kind.
        const auto cursorOf = [&](TableKind kind) -> TableCursor& {
            auto& cursor = cursors[kind];
            if (!cursor)
                cursor = std::make_unique<TableCursor>(*db, std::string(schemaOf(kind).table));
            return *cursor;
        };
        for (const ShippedUpdate::Row& row : update.rows) {
            const TableSchema& schema = schemaOf(row.kind);
            TableCursor& cursor = cursorOf(row.kind);
            std::vector<std::string_view> columns = schema.columns;
            std::vector<Value> values = row.values;
            // The basis column is added to the table only when a row brings a known basis. The
            // basis is then written together with the row's values.
            if (basisOfValue(row.basis) != ClimateBasis::Unknown) {
                ensureBasisColumn(*db, schema);
                columns.push_back(schema.basis);
                values.push_back(row.basis);
            }
            // A correction whose name the copy no longer has is skipped.
            if (!row.correction)
                cursor.add(columns, values);
            else if (cursor.findFirstByName(row.values[0].text))
                cursor.update(columns, values);
        }
        for (const ShippedUpdate::Basis& b : update.bases) {
            const TableSchema& schema = schemaOf(b.kind);
            ensureBasisColumn(*db, schema);
            TableCursor& cursor = cursorOf(b.kind);
            const std::string_view column = schema.basis;
            if (cursor.findFirstByName(b.name))
                cursor.update(std::span(&column, 1), std::span(&b.basis, 1));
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
