/*
 * Builds the CSV text of a summary in one string: a heading line, one line per room in the
 * requested order, the totals line, an empty line, then a factor line and a system-load line of
 * two cells each. Text columns pass through field, which guards formula-like starts and quotes
 * when needed. Numeric columns pass through number, which only swaps the decimal point for a
 * comma. systemLoadHeading and the two value-text helpers are shared with other outputs, and
 * writeSummaryCsv hands the finished string to the whole-file writer.
 */
#include "summary/summary_export.h"

#include "model/number_text.h"
#include "model/project_file.h"

#include <span>

namespace brumalo::summary {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

std::string field(std::string text) {
    // The apostrophe is added before the quoting check, so "-5" becomes "'-5" and, holding no
    // separator, stays unquoted.
    if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
        text.insert(0, "'");
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // Each quote inside is doubled, so a"b is written as "a""b".
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

// A number's text with the decimal comma.
std::string number(std::string text) {
    // Every point becomes a comma, so 68.6 is written 68,6; nothing else in the text changes.
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

std::string cell(std::string text, Column c) {
    // Only Text columns are quoted and guarded; Figure, Heat and Count columns get the decimal
    // comma instead, so a negative figure keeps its minus sign without an apostrophe.
    return columnDef(c).kind == ColumnKind::Text ? field(std::move(text)) : number(std::move(text));
}

} // namespace

std::string systemLoadHeading(const SummaryTable& table, FactorInCaption factor) {
    return systemLoadHeading(table.unitSystem(), table.totals(), factor);
}

std::string systemLoadHeading(std::int16_t unitSystem, const Totals& totals,
                              FactorInCaption factor) {
    std::string text = std::string(kSystemLoadCaption) + " (" +
                       std::string(unitOf(Column::CoolingLoad, unitSystem)) + ")";
    // The factor is added only when the totals have one and the caller asked for it; Comma runs it
    // through number, so 0.85 shows as 0,85.
    if (totals.factor && factor != FactorInCaption::None) {
        const std::string value = factorText(*totals.factor);
        text += ", коэффициент " + (factor == FactorInCaption::Comma ? number(value) : value);
    }
    return text;
}

std::string factorValueText(const Totals& totals) {
    return totals.factor ? factorText(*totals.factor) : std::string(kNoFactor);
}

std::string systemLoadText(const Totals& totals) {
    return totals.systemLoad ? model::formatFixed(*totals.systemLoad, 1)
                             : std::string(kNoSystemLoad);
}

std::string summaryCsv(const SummaryTable& table, const std::vector<std::size_t>& order) {
    const std::int16_t us = table.unitSystem();
    std::string out(kBom);
    // Writes one record: kColumnCount cells joined by ';', each produced by cellOf for its column,
    // then the line end. The three calls below differ only in where the cells come from.
    auto line = [&](auto&& cellOf) {
        for (int c = 0; c < kColumnCount; ++c) {
            if (c > 0)
                out += ';';
            out += cellOf(static_cast<Column>(c));
        }
        out += kLineEnd;
    };
    line([&](Column c) { return field(headingOf(c, us)); });
    // An empty order means every row in table order; otherwise only the listed indexes, each of
    // which must be below rows().size().
    const std::size_t count = order.empty() ? table.rows().size() : order.size();
    for (std::size_t k = 0; k < count; ++k) {
        const Row& row = table.rows()[order.empty() ? k : order[k]];
        line([&](Column c) { return cell(row.text(c), c); });
    }
    const Totals& totals = table.totals();
    line([&](Column c) { return cell(totals.text(c), c); });
    // An empty line separates the totals from the two caption and value lines.
    out += kLineEnd;
    out += field(std::string(kFactorCaption)) + ';' +
           (totals.factor ? number(factorText(*totals.factor)) : std::string()) +
           std::string(kLineEnd);
    // When there is no system load, the placeholder text takes the value cell and is passed
    // through field like any other text.
    out += field(systemLoadHeading(table, FactorInCaption::Comma)) + ';' +
           (totals.systemLoad ? number(model::formatFixed(*totals.systemLoad, 1))
                              : field(std::string(kNoSystemLoad))) +
           std::string(kLineEnd);
    return out;
}

void writeSummaryCsv(const std::string& path, const SummaryTable& table,
                     const std::vector<std::size_t>& order) {
    const std::string text = summaryCsv(table, order);
    model::writeWholeFile(
        path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

} // namespace brumalo::summary
