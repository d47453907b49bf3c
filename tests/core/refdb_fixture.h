#pragma once
// Small reference databases made on the spot, in a temporary folder.

#include "refdb/schema.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <unistd.h>

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/brumalo-db-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A database file built from SQL statements.
    std::string makeDb(const std::string& name, std::initializer_list<std::string> sql) const {
        const std::string path = (dir / name).string();
        SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        for (const std::string& s : sql)
            db.exec(s);
        return path;
    }

    // The three tables as the program's databases lay them out, with a few
    // rows each (one thickness a half, one SHGC below 0.01, one exactly 0.01).
    std::string standardDb(const std::string& name = "ref.mdb") const {
        using brumalo::refdb::createTableSql;
        using brumalo::refdb::schemaOf;
        using brumalo::refdb::TableKind;
        return makeDb(
            name,
            {createTableSql(schemaOf(TableKind::Isol)),
             "INSERT INTO isol VALUES ('Минвата 50', 50, 0.04), ('Пенополистирол', 100, 0.035),"
             " ('Половинка', 50.5, 0.05)",
             createTableSql(schemaOf(TableKind::Fen)),
             "INSERT INTO fen VALUES ('Стеклопакет', 2.8, 0.6), ('Дверь глухая', 1.5, 0.005),"
             " ('Ровно', 2.0, 0.01)",
             createTableSql(schemaOf(TableKind::City)),
             "INSERT INTO city VALUES ('Южный', -34, 30, 45), ('Северный', 60, 24, 55)"});
    }

    std::filesystem::path dir;
};
