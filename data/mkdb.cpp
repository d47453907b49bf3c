// brumalo-mkdb: builds the program's database files from the text files of
// data/ at build time.
//   brumalo-mkdb refdb OUT ISOL.csv FEN.csv CITY.csv [CITY.csv...]
//                --sources SOURCES.csv [SOURCES.csv...]   a reference database
//   brumalo-mkdb print OUT                                 the print database
// Input: CSV as the reference editors read and write it (refdb/table_csv.h,
// the one reader): UTF-8, ';' between fields, a header line naming the
// columns, '#' starting a comment line, quoted fields. The city table is the
// rows of all its files together. Every row is checked against the limits the
// reference editors keep (name width, no apostrophe, names unique within the
// table, value ranges), and every city must have its provenance entry: a line
// of one of the sources files whose first field ("name") is the city's name,
// naming one of the known bases (kBasisMarks), which the row keeps.
// Any violation fails the build with the file, the line and the reason.

#include "os/os.h"
#include "refdb/city_basis.h"
#include "refdb/schema.h"
#include "refdb/table_csv.h"
#include "refdb/table_cursor.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using brumalo::ClimateBasis;
using brumalo::refdb::CsvError;
using brumalo::refdb::CsvReader;
using brumalo::refdb::schemaOf;
using brumalo::refdb::TableKind;
using brumalo::refdb::TableRow;
using brumalo::refdb::TableSchema;
using brumalo::refdb::Wording;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

std::string readFile(const std::string& path) {
    std::ifstream in(brumalo::os::pathFromUtf8(path), std::ios::binary);
    if (!in)
        fail(path, "cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file's line, or the file as a whole.
std::string placeOf(const std::string& path, int line) {
    return line > 0 ? path + ":" + std::to_string(line) : path;
}

// How a provenance line names the basis of its row's figures: by the start
// of its "basis" field (in a file with that column) and a document its
// "source" field must name. A line that matches none fails the build.
struct BasisMark {
    std::string_view basisStart; // empty: the file has no "basis" column
    std::string_view sourceNames;
    ClimateBasis basis;
};
constexpr BasisMark kBasisMarks[] = {
    {"", "СП 131.13330, табл. 4.1", ClimateBasis::Sp131},
    {"kind 1:", "СНиП 23-01-99", ClimateBasis::Snip2301},
    {"kind 2:", "ASHRAE Handbook - Fundamentals 2013", ClimateBasis::Ashrae2013},
};

ClimateBasis basisOfLine(std::string_view basisField, std::string_view source) {
    for (const BasisMark& m : kBasisMarks) {
        const bool basisMatches =
            m.basisStart.empty() ? basisField.empty() : basisField.starts_with(m.basisStart);
        if (basisMatches && source.find(m.sourceNames) != std::string_view::npos)
            return m.basis;
    }
    return ClimateBasis::Unknown;
}

// The names that have a provenance entry in the sources files, with the
// basis their entry names.
std::map<std::string, ClimateBasis> readProvenance(const std::vector<std::string>& paths) {
    std::map<std::string, ClimateBasis> names;
    for (const std::string& path : paths) {
        const std::string text = readFile(path);
        CsvReader reader(text, Wording::English);
        try {
            std::vector<std::string> fields;
            bool header = false;
            std::optional<std::size_t> basisAt, sourceAt;
            while (reader.next(fields)) {
                if (!header) {
                    if (fields[0] != "name")
                        fail(placeOf(path, reader.line()), "the header must begin with \"name\"");
                    for (std::size_t k = 0; k < fields.size(); ++k) {
                        if (fields[k] == "basis")
                            basisAt = k;
                        if (fields[k] == "source")
                            sourceAt = k;
                    }
                    if (!sourceAt)
                        fail(placeOf(path, reader.line()), "the header has no column \"source\"");
                    header = true;
                    continue;
                }
                const auto field = [&](std::optional<std::size_t> at) {
                    return at && *at < fields.size() ? std::string_view(fields[*at])
                                                     : std::string_view();
                };
                const ClimateBasis basis = basisOfLine(field(basisAt), field(sourceAt));
                if (basis == ClimateBasis::Unknown)
                    fail(placeOf(path, reader.line()),
                         "the basis of " + fields[0] + " is none of the known documents");
                names.emplace(fields[0], basis);
            }
        } catch (const CsvError& e) {
            fail(placeOf(path, e.line()), e.reason());
        }
    }
    return names;
}

// Creates the table and fills it from `paths`, in order. With `provenance`,
// every row's name must be one of its names, and the row keeps the basis its
// entry names in the table's basis column.
void loadTable(SQLite::Database& db, const TableSchema& def, const std::vector<std::string>& paths,
               const std::map<std::string, ClimateBasis>* provenance = nullptr) {
    db.exec(brumalo::refdb::createTableSql(def));
    SQLite::Statement q(db, brumalo::refdb::insertRowSql(def));
    std::optional<SQLite::Statement> mark;
    if (provenance && !def.basis.empty()) {
        db.exec(brumalo::refdb::addBasisColumnSql(def));
        mark.emplace(db, "UPDATE " + brumalo::refdb::quoteIdentifier(def.table) + " SET " +
                             brumalo::refdb::quoteIdentifier(def.basis) + " = ? WHERE rowid = ?");
    }

    std::map<std::string, std::string> names; // name -> where it first appears
    for (const std::string& path : paths) {
        std::vector<TableRow> rows;
        try {
            rows = brumalo::refdb::readTableCsv(readFile(path), def, Wording::English);
        } catch (const CsvError& e) {
            fail(placeOf(path, e.line()), e.reason());
        }
        for (const TableRow& row : rows) {
            const std::string where = placeOf(path, row.line);
            // Within one file the reader has refused a name given twice.
            if (const auto [it, added] = names.emplace(row.name, where); !added)
                fail(where, "duplicate name " + row.name + " (first at " + it->second + ")");
            if (provenance && !provenance->contains(row.name))
                fail(where, "no provenance entry for " + row.name + " in the sources files");
            q.reset();
            q.bind(1, row.name);
            for (std::size_t k = 0; k < def.numbers.size(); ++k) {
                const double v = row.numbers[k];
                if (def.numbers[k].whole)
                    q.bind(static_cast<int>(k + 2), static_cast<std::int64_t>(std::llround(v)));
                else
                    q.bind(static_cast<int>(k + 2), v);
            }
            q.exec();
            if (mark) {
                mark->reset();
                mark->bind(1, std::string(brumalo::refdb::basisCode(provenance->at(row.name))));
                mark->bind(2, db.getLastInsertRowid());
                mark->exec();
            }
        }
    }
    if (names.empty())
        std::cerr << "brumalo-mkdb: warning: the table \"" << def.table << "\" has no rows; "
                  << "the program will report it as unavailable\n";
}

void makePrintDatabase(SQLite::Database& db) {
    for (const std::string& sql : brumalo::refdb::createTotalsSql())
        db.exec(sql);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args = brumalo::os::argumentsUtf8(argc, argv);
    if (!args.empty())
        args.erase(args.begin()); // the program's own name
    // refdb: the files before "--sources" are the tables', those after it the
    // sources files.
    std::vector<std::string> tableFiles, sourceFiles;
    bool refdb = false;
    if (args.size() >= 2 && args[0] == "refdb") {
        const auto flag = std::find(args.begin() + 2, args.end(), "--sources");
        tableFiles.assign(args.begin() + 2, flag);
        if (flag != args.end())
            sourceFiles.assign(flag + 1, args.end());
        refdb = tableFiles.size() >= 3 && !sourceFiles.empty();
    }
    const bool print = args.size() == 2 && args[0] == "print";
    if (!refdb && !print) {
        std::cerr << "usage: brumalo-mkdb refdb OUT ISOL.csv FEN.csv CITY.csv [CITY.csv...]\n"
                     "                    --sources SOURCES.csv [SOURCES.csv...]\n"
                     "       brumalo-mkdb print OUT\n";
        return 1;
    }
    const std::string& out = args[1];
    const std::string temp = out + ".building";
    std::error_code ignored;
    std::filesystem::remove(brumalo::os::pathFromUtf8(temp), ignored);
    try {
        {
            SQLite::Database db(temp, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            SQLite::Transaction tx(db);
            if (refdb) {
                const auto provenance = readProvenance(sourceFiles);
                loadTable(db, schemaOf(TableKind::Isol), {tableFiles[0]});
                loadTable(db, schemaOf(TableKind::Fen), {tableFiles[1]});
                loadTable(db, schemaOf(TableKind::City), {tableFiles.begin() + 2, tableFiles.end()},
                          &provenance);
            } else {
                makePrintDatabase(db);
            }
            tx.commit();
        }
        std::filesystem::rename(brumalo::os::pathFromUtf8(temp), brumalo::os::pathFromUtf8(out));
    } catch (const std::exception& e) {
        std::filesystem::remove(brumalo::os::pathFromUtf8(temp), ignored);
        std::cerr << "brumalo-mkdb: " << e.what() << '\n';
        return 2;
    }
    return 0;
}
