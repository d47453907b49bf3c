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
// line stops the reading: nothing is taken from a file that holds one. The
// editors' import and the build tool brumalo-mkdb read with this one reader;
// the tool's reasons are in English.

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
// and the reason, in Russian unless asked otherwise.
class CsvError : public DataError {
public:
    CsvError(int line, std::string reason);
    [[nodiscard]] int line() const { return m_line; }
    [[nodiscard]] const std::string& reason() const { return m_reason; }

private:
    int m_line;
    std::string m_reason;
};

// The lines of a CSV text that hold fields, one after the other: a byte
// order mark is skipped, "\r\n" ends a line as "\n" does, blank lines and
// comments are passed over. A quoted field keeps its blanks; an unquoted one
// loses those around it.
class CsvReader {
public:
    explicit CsvReader(std::string_view text, Wording wording = Wording::Russian);
    // The fields of the next line (at least one); false after the last line.
    // Throws CsvError for a line that is not UTF-8 or whose quotes are wrong.
    [[nodiscard]] bool next(std::vector<std::string>& fields);
    // The number of the line last read, from 1.
    [[nodiscard]] int line() const { return m_line; }

private:
    std::string_view m_text;
    Wording m_wording;
    std::size_t m_pos = 0;
    int m_line = 0;
};

// Reads the rows of a CSV text for the table. Throws CsvError.
[[nodiscard]] std::vector<TableRow> readTableCsv(std::string_view text, const TableSchema& schema,
                                                 Wording wording = Wording::Russian);

// The CSV text of the rows: the header line, then each row, '\n' after each.
[[nodiscard]] std::string writeTableCsv(const std::vector<TableRow>& rows,
                                        const TableSchema& schema);

} // namespace brumalo::refdb
