/*
 * Turns one ReportData into the plain, rich and list values the report template is filled with.
 * Absent equipment or trace and an empty chart give empty strings, so their template sections drop
 * out.
 */
#include "services/report_values.h"

#include "calc/load_summary.h"
#include "services/trace_html.h"

#include <QStringList>

namespace brumalo::services {

namespace {

QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// One warning a line, each behind a bullet, so that wrapped warnings are
// told apart in print.
QString warningLines(const std::vector<calc::InputWarning>& warnings) {
    QStringList lines;
    for (const calc::InputWarning& w : warnings)
        lines << QStringLiteral("• ") + qs(w.text);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

ReportValues reportValues(const refdb::ReportData& data) {
    ReportValues v;
    const refdb::TotalsTexts texts = refdb::totalsTexts(data);
    const auto columns = calc::totalsColumns();
    for (std::size_t k = 0; k < columns.size(); ++k)
        v.plain[qs(columns[k])] = qs(texts[k]);
    v.plain[QStringLiteral("file")] = qs(data.fileName);
    v.plain[QStringLiteral("warnings")] = warningLines(data.warnings);
    v.plain[QStringLiteral("equipment load")] =
        data.equipment ? qs(data.equipment->loadText()) : QString();
    v.plain[QStringLiteral("equipment choice")] =
        data.equipment ? qs(data.equipment->choiceText()) : QString();
    // Only a flag: "1" when the category chart has entries, "" otherwise; the template uses it as
    // a section condition.
    v.plain[QStringLiteral("chart")] =
        calc::categoryChart(data.table).empty() ? QString() : QStringLiteral("1");
    v.rich[QStringLiteral("trace")] = data.trace ? traceAppendixHtml(*data.trace) : QString();
    // The warnings also go to a list, one item each under "text", without the bullets that the
    // joined plain form carries.
    std::vector<TemplateItem>& warnings = v.lists[QStringLiteral("warnings")];
    for (const calc::InputWarning& w : data.warnings)
        warnings.push_back({{QStringLiteral("text"), qs(w.text)}});
    return v;
}

} // namespace brumalo::services
