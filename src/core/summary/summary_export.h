#pragma once
// The summary table written out for a spreadsheet: CSV and Excel (.xlsx).
//
// Both carry the same cells as the table: the headings with their units, one
// row a room (in the given order), the totals row, the simultaneity factor
// and the system load.
//
// CSV is made for a double click in a Russian Excel or LibreOffice: UTF-8 with
// a byte-order mark (without it Excel reads the file in the system's ANSI code
// page and the Cyrillic comes out garbled), ";" between fields and a decimal
// comma (the list separator and the decimal mark of Russian regional
// settings, so Excel splits the columns and reads "68,6" as a number), lines
// ending in "\r\n". A field holding ";", a quote or a line end is quoted; a
// text that a spreadsheet would take for a formula (starting with "=", "+",
// "-", "@") gets a leading "'" so that it stays text.
//
// Excel: numbers as numbers with the columns' decimals as their format, a
// heading row and a units row, the totals as SUM formulas over the rooms'
// cells (so an edit in Excel recomputes them), the factor as a number and
// the system load as a formula of it, the column widths set. Numbers are
// written as the "C" locale writes them whatever the program's locale.

#include "summary/summary_table.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brumalo::summary {

// `order`: the rows' indexes in the order to write them (all rows when empty).
[[nodiscard]] std::string summaryCsv(const SummaryTable& table,
                                     const std::vector<std::size_t>& order = {});
// Writes the CSV text to `path` atomically; throws FileError.
void writeSummaryCsv(const std::string& path, const SummaryTable& table,
                     const std::vector<std::size_t>& order = {});
// Writes the workbook to `path` atomically; throws FileError.
void writeSummaryXlsx(const std::string& path, const SummaryTable& table,
                      const std::vector<std::size_t>& order = {});

// The caption of the factor and of the system load, as every output words them.
inline constexpr std::string_view kFactorCaption = "Коэффициент одновременности";
inline constexpr std::string_view kSystemLoadCaption = "Нагрузка системы";
// What stands in their place when the factor cannot be used, and so the
// system load is not calculated.
inline constexpr std::string_view kNoFactor = "не задан верно";
inline constexpr std::string_view kNoSystemLoad = "не рассчитана";
// How the system load's caption shows the factor: as the program shows
// numbers (0.85), with the decimal comma a CSV file's cells have (0,85), or
// not at all — in a workbook, whose factor cell the user may change and a
// fixed text would then contradict.
enum class FactorInCaption { Point, Comma, None };
// The system load's caption with the unit and the factor's value:
// "Нагрузка системы (Вт), коэффициент 0.85".
[[nodiscard]] std::string systemLoadHeading(const SummaryTable& table,
                                            FactorInCaption factor = FactorInCaption::Point);
[[nodiscard]] std::string systemLoadHeading(std::int16_t unitSystem, const Totals& totals,
                                            FactorInCaption factor = FactorInCaption::Point);
// The factor and the system load as the command line and the printed summary
// show them: "0.85" or kNoFactor, "18254.2" or kNoSystemLoad.
[[nodiscard]] std::string factorValueText(const Totals& totals);
[[nodiscard]] std::string systemLoadText(const Totals& totals);

} // namespace brumalo::summary
