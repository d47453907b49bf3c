#pragma once
// Small databases made on the spot: any SQL, or the reference tables laid
// out as the program's own files lay them out (from the one schema).

#include "refdb/schema.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <initializer_list>
#include <string>

namespace brumalo::test {

// Creates the database file `path` and runs the statements in it.
inline std::string buildDatabase(const std::string& path, std::initializer_list<std::string> sql) {
    SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    for (const std::string& s : sql)
        db.exec(s);
    return path;
}

// The three tables with a few rows each: one thickness a half (stored whole
// numbers round halves to even), one SHGC below 0.01 and one exactly 0.01.
inline std::string buildStandardDatabase(const std::string& path) {
    using refdb::createTableSql;
    using refdb::schemaOf;
    using refdb::TableKind;
    return buildDatabase(
        path, {createTableSql(schemaOf(TableKind::Isol)),
               "INSERT INTO isol VALUES ('Минвата 50', 50, 0.04), ('Пенополистирол', 100, 0.035),"
               " ('Половинка', 50.5, 0.05)",
               createTableSql(schemaOf(TableKind::Fen)),
               "INSERT INTO fen VALUES ('Стеклопакет', 2.8, 0.6), ('Дверь глухая', 1.5, 0.005),"
               " ('Ровно', 2.0, 0.01)",
               createTableSql(schemaOf(TableKind::City)),
               "INSERT INTO city VALUES ('Южный', -34, 30, 45), ('Северный', 60, 24, 55)"});
}

// The print database: the table "totals" with its one empty record.
inline std::string buildPrintDatabase(const std::string& path) {
    const auto sql = refdb::createTotalsSql();
    return buildDatabase(path, {sql[0], sql[1]});
}

} // namespace brumalo::test
