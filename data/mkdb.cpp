// brumalo-mkdb: builds the program's database files from the text files of
// data/ at build time.
//   brumalo-mkdb refdb OUT ISOL.csv FEN.csv CITY.csv [CITY.csv...]
//                --sources SOURCES.csv [SOURCES.csv...]   a reference database
//   brumalo-mkdb print OUT                                 the print database
// Input: UTF-8, ';' between fields, a header line naming the columns, '#'
// starting a comment line. The city table is the rows of all its files
// together. Every row is checked against the limits the reference editors
// keep (name width, no apostrophe, names unique within the table, value
// ranges), and every city must have its provenance entry: a line of one of
// the sources files whose first field ("name") is the city's name. Any
// violation fails the build with the file, the line and the reason.

#include "refdb/schema.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using brumalo::refdb::ColumnDef;
using brumalo::refdb::schemaOf;
using brumalo::refdb::TableKind;
using brumalo::refdb::TableSchema;

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ';')) {
        const auto b = field.find_first_not_of(" \t\r");
        const auto e = field.find_last_not_of(" \t\r");
        out.push_back(b == std::string::npos ? "" : field.substr(b, e - b + 1));
    }
    return out;
}

double parseNumber(const std::string& text, const ColumnDef& c, const std::string& where) {
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size())
        fail(where, "\"" + std::string(c.name) + "\" is not a number: " + text);
    if (auto problem = brumalo::refdb::valueProblem(c, v))
        fail(where, *problem + ": " + text);
    return v;
}

// The first field of a line of a sources file, where fields holding ';' or
// '"' are quoted CSV-style.
std::string firstField(const std::string& line) {
    if (line.empty() || line[0] != '"') {
        const auto fields = split(line.substr(0, line.find(';')));
        return fields.empty() ? std::string() : fields.front();
    }
    std::string out;
    for (std::size_t k = 1; k < line.size(); ++k) {
        if (line[k] == '"') {
            if (k + 1 < line.size() && line[k + 1] == '"') {
                out += '"';
                ++k;
                continue;
            }
            break;
        }
        out += line[k];
    }
    return out;
}

// A blank line or a comment.
bool skipped(const std::string& line) {
    return line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos;
}

// The names that have a provenance entry in the sources files.
std::set<std::string> readProvenance(const std::vector<std::string>& paths) {
    std::set<std::string> names;
    for (const std::string& path : paths) {
        std::ifstream in(path);
        if (!in)
            fail(path, "cannot be read");
        std::string line;
        bool header = false;
        for (int lineNo = 1; std::getline(in, line); ++lineNo) {
            if (skipped(line))
                continue;
            const std::string name = firstField(line);
            if (!header) {
                if (name != "name")
                    fail(path + ":" + std::to_string(lineNo),
                         "the header must begin with \"name\"");
                header = true;
                continue;
            }
            names.insert(name);
        }
    }
    return names;
}

// Creates the table and fills it from `paths`, in order. With `provenance`,
// every row's name must be one of its names.
void loadTable(SQLite::Database& db, const TableSchema& def, const std::vector<std::string>& paths,
               const std::set<std::string>* provenance = nullptr) {
    db.exec(brumalo::refdb::createTableSql(def));
    SQLite::Statement q(db, brumalo::refdb::insertRowSql(def));

    std::map<std::string, std::string> names; // name -> where it first appears
    for (const std::string& path : paths) {
        std::ifstream in(path);
        if (!in)
            fail(path, "cannot be read");
        std::string line;
        bool header = false;
        for (int lineNo = 1; std::getline(in, line); ++lineNo) {
            const std::string where = path + ":" + std::to_string(lineNo);
            if (skipped(line))
                continue;
            const auto fields = split(line);
            if (fields.size() != def.numbers.size() + 1)
                fail(where, "expected " + std::to_string(def.numbers.size() + 1) + " fields");
            if (!header) {
                if (fields[0] != "name")
                    fail(where, "the header must name the columns");
                for (std::size_t k = 0; k < def.numbers.size(); ++k)
                    if (fields[k + 1] != def.numbers[k].name)
                        fail(where, "expected column \"" + std::string(def.numbers[k].name) + "\"");
                header = true;
                continue;
            }
            const std::string& name = fields[0];
            if (auto problem = brumalo::refdb::nameProblem(def, name))
                fail(where, *problem);
            if (const auto [it, added] = names.emplace(name, where); !added)
                fail(where, "duplicate name " + name + " (first at " + it->second + ")");
            if (provenance && !provenance->contains(name))
                fail(where, "no provenance entry for " + name + " in the sources files");
            q.reset();
            q.bind(1, name);
            for (std::size_t k = 0; k < def.numbers.size(); ++k) {
                const double v = parseNumber(fields[k + 1], def.numbers[k], where);
                if (def.numbers[k].whole)
                    q.bind(static_cast<int>(k + 2), static_cast<std::int64_t>(std::llround(v)));
                else
                    q.bind(static_cast<int>(k + 2), v);
            }
            q.exec();
        }
        if (!header)
            fail(path, "has no header line");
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
    const std::vector<std::string> args(argv + 1, argv + argc);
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
    std::filesystem::remove(temp);
    try {
        {
            SQLite::Database db(temp, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            SQLite::Transaction tx(db);
            if (refdb) {
                const std::set<std::string> provenance = readProvenance(sourceFiles);
                loadTable(db, schemaOf(TableKind::Isol), {tableFiles[0]});
                loadTable(db, schemaOf(TableKind::Fen), {tableFiles[1]});
                loadTable(db, schemaOf(TableKind::City), {tableFiles.begin() + 2, tableFiles.end()},
                          &provenance);
            } else {
                makePrintDatabase(db);
            }
            tx.commit();
        }
        std::filesystem::rename(temp, out);
    } catch (const std::exception& e) {
        std::filesystem::remove(temp);
        std::cerr << "brumalo-mkdb: " << e.what() << '\n';
        return 2;
    }
    return 0;
}
