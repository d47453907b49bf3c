#pragma once
// Small reference databases made on the spot, in a temporary folder.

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
    std::string makeDb(const std::string& name, std::initializer_list<const char*> sql) const {
        const std::string path = (dir / name).string();
        SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        for (const char* s : sql)
            db.exec(s);
        return path;
    }

    // The three tables with a few rows each.
    std::string standardDb(const std::string& name = "ref.mdb") const {
        return makeDb(
            name,
            {"CREATE TABLE isol (name TEXT UNIQUE, thickness INTEGER, htk REAL)",
             "INSERT INTO isol VALUES ('Минвата 50', 50, 0.04), ('Пенополистирол', 100, 0.035),"
             " ('Половинка', 50.5, 0.05)",
             "CREATE TABLE fen (name TEXT UNIQUE, u REAL, shgc REAL)",
             "INSERT INTO fen VALUES ('Стеклопакет', 2.8, 0.6), ('Дверь глухая', 1.5, 0.005),"
             " ('Ровно', 2.0, 0.01)",
             "CREATE TABLE city (name TEXT UNIQUE, geolat INTEGER, hwtemp INTEGER, hwhum INTEGER)",
             "INSERT INTO city VALUES ('Южный', -34, 30, 45), ('Северный', 60, 24, 55)"});
    }

    std::filesystem::path dir;
};
