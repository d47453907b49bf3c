#pragma once
// A fresh temporary folder for each test, removed afterwards (also when a
// test took its permissions away), with small helpers to write and read the
// files in it.

#include "os/os.h"
#include "reference_db.h"
#include "test_system.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace brumalo::test {

// The whole contents of a file, as bytes (empty when it cannot be read).
inline std::string readAll(const std::string& path) {
    std::ifstream in(brumalo::os::pathFromUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
inline void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(brumalo::os::pathFromUtf8(path), std::ios::binary) << bytes;
}

} // namespace brumalo::test

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir = brumalo::test::makeTempFolder();
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        // Everything made writable again first: a read-only file cannot be
        // removed on every system.
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(dir, ec);
    }

    // The path of a file in the folder.
    [[nodiscard]] std::string path(const std::string& name) const {
        return brumalo::os::utf8Of(dir / brumalo::os::pathFromUtf8(name));
    }

    // A database file in the folder built from SQL statements.
    std::string makeDb(const std::string& name, std::initializer_list<std::string> sql) const {
        return brumalo::test::buildDatabase(path(name), sql);
    }
    // The three reference tables as the program lays them out, a few rows each.
    std::string standardDb(const std::string& name = "ref.mdb") const {
        return brumalo::test::buildStandardDatabase(path(name));
    }

    std::filesystem::path dir;
};
