#pragma once
// The print record: the one current record of the table "totals" in the
// print database, holding the texts the report shows (the result cells, their
// headings and the two notes) under the column names of calc::totalsColumns().
// Written from the report's value (totalsTexts, report_data.h) before every
// print, preview and PDF; the report itself is made from that value.

#include "refdb/table_cursor.h"

#include <SQLiteCpp/Database.h>
#include <array>
#include <memory>
#include <string>

namespace brumalo::project {

using TotalsTexts = std::array<std::string, 64>; // in the order of calc::totalsColumns()

class PrintRecord {
public:
    // Opens the existing print database and its first record. Throws
    // DataError (a missing or damaged file or table, no record); a missing
    // column shows at the first read. Every failure says in Russian what it
    // means.
    explicit PrintRecord(const std::string& path);

    [[nodiscard]] TotalsTexts read();
    // Writes all 64 texts into the current record.
    void write(const TotalsTexts& texts);

private:
    std::unique_ptr<SQLite::Database> m_db;
    std::unique_ptr<refdb::TableCursor> m_cursor;
};

// Reads the current record of a print database once.
[[nodiscard]] TotalsTexts readPrintRecord(const std::string& path);

} // namespace brumalo::project
