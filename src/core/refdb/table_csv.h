#pragma once
// Reference tables as CSV text, the format of the shipped data/*.csv: UTF-8,
// ';' between fields, a header line naming the columns of the table in its
// order ("name;thickness;htk"), then one row a line; lines beginning with '#'
// and blank lines are comments. A field may be quoted ("…", with "" for a
// quote) to hold a ';' or to begin with '#'. A number may be written with a
// decimal comma as well as a point (what a spreadsheet set to Russian
// writes); writing always uses the point and the column's pattern.
//
// Reading checks every row with the checks of the one schema (name width, no
// apostrophe, limits, decimals) and refuses a name given twice. The first bad
// line stops the reading: nothing is taken from a file that holds one.

#include "model/errors.h"
#include "refdb/schema.h"

#include <string>
#include <string_view>
#include <vector>

namespace brumalo::refdb {

// One row of a table: its name and numbers in the schema's column order, in
// international units. `line` is the line of the file it came from (0 when
// it did not come from a file).
struct TableRow {
    std::string name;
    std::vector<double> numbers;
    int line = 0;
};

// A file that cannot be taken: the line (1-based; 0 for the file as a whole)
// and the reason, in Russian.
class CsvError : public DataError {
public:
    CsvError(int line, std::string reason);
    [[nodiscard]] int line() const { return m_line; }
    [[nodiscard]] const std::string& reason() const { return m_reason; }

private:
    int m_line;
    std::string m_reason;
};

// Reads the rows of a CSV text for the table. Throws CsvError.
[[nodiscard]] std::vector<TableRow> readTableCsv(std::string_view text, const TableSchema& schema);

// The CSV text of the rows: the header line, then each row, '\n' after each.
[[nodiscard]] std::string writeTableCsv(const std::vector<TableRow>& rows,
                                        const TableSchema& schema);

} // namespace brumalo::refdb
