#pragma once
// A room schedule read as a sheet of text cells, whatever file it came in.
//
// Data flow: the bytes of a file (model::readWholeFile) → readCsvSheet or
// readXlsxSheet → Sheet, rows of cells as the file shows them (a number as
// its text, with the file's own decimal separator) → schedule_import.h
// matches the heading to the inputs and reads the values. Nothing here knows
// what a room is.
//
// CSV: fields separated by a tab, ';' or ',' (the first of them, in that
// order, that the heading line holds outside quotes: a heading's unit is
// often written after a comma, "Высота, м"), quoted with "…" ("" for a quote, a
// quoted field may hold separators and line breaks), "\r\n" or "\n" ending a
// line; UTF-8 with or without a byte order mark, or Windows-1251 when the
// bytes are not valid UTF-8. Blank lines are skipped.
//
// Excel (.xlsx): the workbook's first sheet, from the ZIP container held in
// memory: shared strings (a rich text's runs joined), inline strings,
// formula results kept as text, booleans as "1"/"0", numbers as the shortest
// decimal text that reads back the same ("2.5", "3000"). A cell's reference
// gives its column, so a gap between cells stays an empty cell. Every part is
// read with a cap on its unpacked size; a file that is not a workbook, lacks
// its sheet or holds broken XML throws DataError with the reason.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::roomimport {

struct Sheet {
    // Rows of cells, the first row first; trailing empty rows dropped. Rows
    // may differ in length.
    std::vector<std::vector<std::string>> rows;
};

// The largest schedule file read, and the largest unpacked part of a
// workbook (a ZIP bomb stops there).
inline constexpr std::size_t kScheduleFileLimit = 64u << 20;
inline constexpr std::size_t kXlsxPartLimit = 256u << 20;

// Throws DataError for a text with unbalanced quotes.
[[nodiscard]] Sheet readCsvSheet(std::string_view bytes);
// Throws DataError (in Russian) for a damaged workbook.
[[nodiscard]] Sheet readXlsxSheet(std::span<const unsigned char> bytes);

// The sheet of the file at `path`, by its extension (.csv, .txt: CSV; .xlsx:
// Excel; letter case ignored). Throws FileError when the file cannot be read,
// DataError when it is not such a table (another extension included).
[[nodiscard]] Sheet readSheetFile(const std::string& path);

} // namespace brumalo::roomimport
