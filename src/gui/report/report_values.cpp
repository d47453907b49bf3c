#include "report/report_values.h"
#include "services/utf8_text.h"

#include "calc/load_summary.h"
#include "report/trace_html.h"

#include <QFileInfo>
#include <QStringList>

namespace brumalo::report {

using services::qs;

namespace {

// One warning a line, each behind a bullet, so that wrapped warnings are
// told apart in print.
QString warningLines(const std::vector<calc::InputWarning>& warnings) {
    QStringList lines;
    for (const calc::InputWarning& w : warnings)
        lines << QStringLiteral("• ") + qs(w.text);
    return lines.join(QLatin1Char('\n'));
}

// The inputs as nested lists: a group names its title, "plain" ("1" for a
// group of label and value pairs), its "columns" (each a "heading") and its
// "rows"; a row names its "label", its first "value" and its "cells" (each a
// "text", one per column).
std::vector<TemplateItem> inputItems(const std::vector<project::InputGroup>& groups) {
    std::vector<TemplateItem> items;
    for (const project::InputGroup& g : groups) {
        TemplateItem group{
            {QStringLiteral("title"), qs(g.title)},
            {QStringLiteral("plain"), g.columns.empty() ? QStringLiteral("1") : QString()}};
        std::vector<TemplateItem>& columns = group.lists[QStringLiteral("columns")];
        for (const std::string& heading : g.columns)
            columns.push_back({{QStringLiteral("heading"), qs(heading)}});
        std::vector<TemplateItem>& rows = group.lists[QStringLiteral("rows")];
        for (const project::InputRow& r : g.rows) {
            TemplateItem row{
                {QStringLiteral("label"), qs(r.label)},
                {QStringLiteral("value"), r.values.empty() ? QString() : qs(r.values.front())}};
            std::vector<TemplateItem>& cells = row.lists[QStringLiteral("cells")];
            for (const std::string& value : r.values)
                cells.push_back({{QStringLiteral("text"), qs(value)}});
            rows.push_back(std::move(row));
        }
        items.push_back(std::move(group));
    }
    return items;
}

} // namespace

ReportValues reportValues(const project::ReportData& data) {
    ReportValues v;
    const project::TotalsTexts texts = project::totalsTexts(data);
    const auto columns = calc::totalsColumns();
    for (std::size_t k = 0; k < columns.size(); ++k)
        v.plain[qs(columns[k])] = qs(texts[k]);
    // The file's name without its folders: a client reads the report.
    v.plain[QStringLiteral("file")] = QFileInfo(qs(data.fileName)).fileName();
    v.plain[QStringLiteral("warnings")] = warningLines(data.warnings);
    v.plain[QStringLiteral("equipment load")] =
        data.equipment ? qs(data.equipment->loadText()) : QString();
    v.plain[QStringLiteral("equipment choice")] =
        data.equipment ? qs(data.equipment->choiceText()) : QString();
    v.plain[QStringLiteral("chart")] =
        calc::categoryChart(data.table).empty() ? QString() : QStringLiteral("1");
    v.rich[QStringLiteral("trace")] = data.trace ? traceAppendixHtml(*data.trace) : QString();
    v.lists[QStringLiteral("inputs")] = inputItems(data.inputs);
    std::vector<TemplateItem>& warnings = v.lists[QStringLiteral("warnings")];
    for (const calc::InputWarning& w : data.warnings)
        warnings.push_back({{QStringLiteral("text"), qs(w.text)}});
    return v;
}

} // namespace brumalo::report
