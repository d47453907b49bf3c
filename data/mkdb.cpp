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

#include "calc/result_table.h"
#include "model/text.h"
#include "refdb/table_cursor.h"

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

using brumalo::refdb::quoteIdentifier;

struct Column {
    const char* name;
    const char* sqlType;
    double min, max;
    int decimals; // 0 = whole number
};

struct TableDef {
    const char* table;
    std::size_t nameWidth;
    std::vector<Column> numbers;
};

const TableDef kIsol{
    "isol", 20, {{"thickness", "INTEGER", 25, 1000, 0}, {"htk", "REAL", 0.001, 0.999, 3}}};
const TableDef kFen{"fen", 25, {{"u", "REAL", 0.01, 9.999, 3}, {"shgc", "REAL", 0.001, 0.999, 3}}};
const TableDef kCity{"city",
                     30,
                     {{"geolat", "INTEGER", -90, 90, 0},
                      {"hwtemp", "INTEGER", 10, 50, 0},
                      {"hwhum", "INTEGER", 0, 100, 0}}};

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

double parseNumber(const std::string& text, const Column& c, const std::string& where) {
    std::size_t used = 0;
    double v = 0;
    try {
        v = std::stod(text, &used);
    } catch (const std::exception&) {
        fail(where, std::string("\"") + c.name + "\" is not a number: " + text);
    }
    if (used != text.size() || !std::isfinite(v))
        fail(where, std::string("\"") + c.name + "\" is not a number: " + text);
    if (v < c.min || v > c.max)
        fail(where, std::string("\"") + c.name + "\" outside " + std::to_string(c.min) + ".." +
                        std::to_string(c.max) + ": " + text);
    const double scale = std::pow(10.0, c.decimals);
    if (std::fabs(v * scale - std::round(v * scale)) > 1e-9)
        fail(where, std::string("\"") + c.name + "\" has more than " + std::to_string(c.decimals) +
                        " decimals: " + text);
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
            if (line.empty() || line[0] == '#' ||
                line.find_first_not_of(" \t\r") == std::string::npos)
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
void loadTable(SQLite::Database& db, const TableDef& def, const std::vector<std::string>& paths,
               const std::set<std::string>* provenance = nullptr) {
    std::string sql = std::string("CREATE TABLE ") + quoteIdentifier(def.table) + " (" +
                      quoteIdentifier("name") + " TEXT NOT NULL UNIQUE";
    for (const Column& c : def.numbers)
        sql += std::string(", ") + quoteIdentifier(c.name) + " " + c.sqlType + " NOT NULL";
    db.exec(sql + ")");

    std::string insert = std::string("INSERT INTO ") + quoteIdentifier(def.table) + " VALUES (?";
    for (std::size_t k = 0; k < def.numbers.size(); ++k)
        insert += ", ?";
    SQLite::Statement q(db, insert + ")");

    std::map<std::string, std::string> names; // name -> where it first appears
    for (const std::string& path : paths) {
        std::ifstream in(path);
        if (!in)
            fail(path, "cannot be read");
        std::string line;
        bool header = false;
        for (int lineNo = 1; std::getline(in, line); ++lineNo) {
            const std::string where = path + ":" + std::to_string(lineNo);
            if (line.empty() || line[0] == '#' ||
                line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            const auto fields = split(line);
            if (fields.size() != def.numbers.size() + 1)
                fail(where, "expected " + std::to_string(def.numbers.size() + 1) + " fields");
            if (!header) {
                if (fields[0] != "name")
                    fail(where, "the header must name the columns");
                for (std::size_t k = 0; k < def.numbers.size(); ++k)
                    if (fields[k + 1] != def.numbers[k].name)
                        fail(where, std::string("expected column \"") + def.numbers[k].name + "\"");
                header = true;
                continue;
            }
            const std::string& name = fields[0];
            if (name.empty() || brumalo::model::charCount(name) > def.nameWidth)
                fail(where,
                     "a name must have 1 to " + std::to_string(def.nameWidth) + " characters");
            if (name.find('\'') != std::string::npos)
                fail(where, "a name must not contain an apostrophe");
            if (const auto [it, added] = names.emplace(name, where); !added)
                fail(where, "duplicate name " + name + " (first at " + it->second + ")");
            if (provenance && !provenance->contains(name))
                fail(where, "no provenance entry for " + name + " in the sources files");
            q.reset();
            q.bind(1, name);
            for (std::size_t k = 0; k < def.numbers.size(); ++k) {
                const double v = parseNumber(fields[k + 1], def.numbers[k], where);
                if (def.numbers[k].decimals == 0)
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
    std::string create = "CREATE TABLE " + quoteIdentifier("totals") + " (";
    std::string insert = "INSERT INTO " + quoteIdentifier("totals") + " VALUES (";
    bool first = true;
    for (const std::string_view column : brumalo::calc::totalsColumns()) {
        create += std::string(first ? "" : ", ") + quoteIdentifier(column) + " TEXT";
        insert += first ? "''" : ", ''";
        first = false;
    }
    db.exec(create + ")");
    db.exec(insert + ")");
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
    const std::string out = args[1];
    const std::string temp = out + ".building";
    std::filesystem::remove(temp);
    try {
        {
            SQLite::Database db(temp, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            SQLite::Transaction tx(db);
            if (refdb) {
                const std::set<std::string> provenance = readProvenance(sourceFiles);
                loadTable(db, kIsol, {tableFiles[0]});
                loadTable(db, kFen, {tableFiles[1]});
                loadTable(db, kCity, {tableFiles.begin() + 2, tableFiles.end()}, &provenance);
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
