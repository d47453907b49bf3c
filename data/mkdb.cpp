// brumalo-mkdb: builds the program's database files from the text files of
// data/ at build time.
//   brumalo-mkdb refdb OUT ISOL.csv FEN.csv CITY.csv   a reference database
//   brumalo-mkdb print OUT                             the print database
// Input: UTF-8, ';' between fields, a header line naming the columns, '#'
// starting a comment line. Every row is checked against the limits the
// reference editors keep (name width, no apostrophe, unique names, value
// ranges); any violation fails the build with the file and line.

#include "refdb/schema.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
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

void loadTable(SQLite::Database& db, const TableSchema& def, const std::string& path) {
    db.exec(brumalo::refdb::createTableSql(def));
    SQLite::Statement q(db, brumalo::refdb::insertRowSql(def));

    std::ifstream in(path);
    if (!in)
        fail(path, "cannot be read");
    std::string line;
    bool header = false;
    std::set<std::string> names;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        const std::string where = path + ":" + std::to_string(lineNo);
        if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t\r") == std::string::npos)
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
        if (!names.insert(name).second)
            fail(where, "duplicate name " + name);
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
    if (names.empty())
        std::cerr << "brumalo-mkdb: warning: " << path << " holds no rows; the program will "
                  << "report the table \"" << def.table << "\" as unavailable\n";
}

void makePrintDatabase(SQLite::Database& db) {
    for (const std::string& sql : brumalo::refdb::createTotalsSql())
        db.exec(sql);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const bool refdb = args.size() == 5 && args[0] == "refdb";
    const bool print = args.size() == 2 && args[0] == "print";
    if (!refdb && !print) {
        std::cerr << "usage: brumalo-mkdb refdb OUT ISOL.csv FEN.csv CITY.csv\n"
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
                loadTable(db, schemaOf(TableKind::Isol), args[2]);
                loadTable(db, schemaOf(TableKind::Fen), args[3]);
                loadTable(db, schemaOf(TableKind::City), args[4]);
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
