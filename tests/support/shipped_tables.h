#pragma once
// The shipped reference database "Российская Федерация" of the program
// folder, loaded once for every test of a test program that runs projects.

#include "refdb/ref_table.h"

#include <gtest/gtest.h>
#include <string>

namespace brumalo::test {

inline const std::string kShippedDb = BRUMALO_PROGRAM_DIR "/brumalorf.mdb";

// The tables of kShippedDb; the shipped file loads without a problem.
inline refdb::RefTables& shippedTables() {
    static refdb::RefTables tables = [] {
        refdb::RefTables t;
        EXPECT_TRUE(t.loadAll(kShippedDb).empty());
        return t;
    }();
    return tables;
}

} // namespace brumalo::test
