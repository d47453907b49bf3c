/*
 * Fills the summary template's plain values and lists from a SummaryReport. Column headings,
 * alignments and widths come from summary::columns(), and each room's cells and the totals cells
 * are built in that same order, so headings and cells line up. The chart values reuse summaryBars
 * and summaryChartParts, so the images named here match the pictures summaryChartPictures draws.
 */
#include "report/summary_values.h"
#include "services/utf8_text.h"

#include "report/summary_chart.h"
#include "summary/summary_export.h"

#include <QFileInfo>

namespace brumalo::report {

using services::qs;

namespace {

QString alignOf(summary::Column column) {
    return summary::columnDef(column).kind == summary::ColumnKind::Text ? QStringLiteral("left")
                                                                        : QStringLiteral("right");
}

// One item a column, each with the text `textOf` gives for it.
template <typename TextOf> std::vector<TemplateItem> cells(TextOf&& textOf) {
    std::vector<TemplateItem> items;
    // Called once for each column in order; it is given the column and returns the cell's text, so
    // a room row and the totals row keep the headings' order.
    for (const summary::ColumnDef& def : summary::columns())
        items.push_back({{QStringLiteral("text"), qs(textOf(def.column))},
                         {QStringLiteral("align"), alignOf(def.column)}});
    return items;
}

// A column's share of the table's width in per cent: the label and the note
// take more, the other columns share the rest alike.
QString widthOf(summary::Column column) {
    constexpr int kLabel = 10;
    constexpr int kNote = 16;
    switch (column) {
    case summary::Column::Label:
        return QString::number(kLabel);
    case summary::Column::Note:
        return QString::number(kNote);
    default:
        // The other columns split the remaining 74 % equally, to one decimal: were kColumnCount
        // 12, each would get 74 / 10, "7.4".
        return QString::number((100.0 - kLabel - kNote) / (summary::kColumnCount - 2), 'f', 1);
    }
}

QString unitsText(std::int16_t unitSystem) {
    // Only unit system 0 gets the first name; any other value gets the second.
    return unitSystem == 0 ? QStringLiteral("Международные единицы")
                           : QStringLiteral("Американские единицы");
}

} // namespace

ReportValues summaryValues(const summary::SummaryReport& report) {
    using summary::Column;
    ReportValues v;
    const summary::Totals& totals = report.totals;
    v.plain[QStringLiteral("file")] =
        report.fileName.empty() ? QString() : QFileInfo(qs(report.fileName)).fileName();
    v.plain[QStringLiteral("units")] = unitsText(report.unitSystem);
    v.plain[QStringLiteral("room count")] = QString::number(report.rows.size());
    v.plain[QStringLiteral("totals caption")] = qs(totals.caption());
    // Empty while no room is missing, so a {{#incomplete}} section hides the note.
    v.plain[QStringLiteral("incomplete")] =
        totals.missing > 0 ? qs(totals.missingText()) : QString();
    v.plain[QStringLiteral("factor caption")] = qs(summary::kFactorCaption);
    v.plain[QStringLiteral("factor")] = qs(summary::factorValueText(totals));
    v.plain[QStringLiteral("system load heading")] =
        qs(summary::systemLoadHeading(report.unitSystem, totals));
    v.plain[QStringLiteral("system load")] = qs(summary::systemLoadText(totals));

    std::vector<TemplateItem>& columns = v.lists[QStringLiteral("columns")];
    for (const summary::ColumnDef& def : summary::columns())
        columns.push_back(
            {{QStringLiteral("heading"), qs(summary::headingOf(def.column, report.unitSystem))},
             {QStringLiteral("align"), alignOf(def.column)},
             {QStringLiteral("width"), widthOf(def.column)}});

    std::vector<TemplateItem>& rooms = v.lists[QStringLiteral("rooms")];
    for (const summary::Row& row : report.rows) {
        TemplateItem item{
            {QStringLiteral("label"), qs(row.label)},
            {QStringLiteral("failed"), row.failure ? QStringLiteral("1") : QString()},
            {QStringLiteral("reason"), row.failure ? qs(row.failure->reason) : QString()}};
        // The lambda holds the row by reference, and cells calls it at once, before the loop moves
        // on.
        item.lists[QStringLiteral("cells")] = cells([&row](Column c) { return row.text(c); });
        rooms.push_back(std::move(item));
    }
    v.lists[QStringLiteral("totals")] = cells([&totals](Column c) { return totals.text(c); });

    const std::size_t bars = summaryBars(report).size();
    const std::size_t parts = summaryChartParts(bars);
    // "1" only when at least one room has a usable load, so {{#chart}} hides the chart otherwise.
    v.plain[QStringLiteral("chart")] = parts > 0 ? QStringLiteral("1") : QString();
    v.plain[QStringLiteral("chart title")] =
        qs(summary::headingOf(Column::CoolingLoad, report.unitSystem));
    v.plain[QStringLiteral("chart omitted")] =
        bars > kMaxChartBars ? QStringLiteral("Диаграмма показывает первые %1 помещений из %2.")
                                   .arg(kMaxChartBars)
                                   .arg(bars)
                             : QString();
    std::vector<TemplateItem>& charts = v.lists[QStringLiteral("charts")];
    // Numbered from 1, like the images summaryChartPictures draws, so each {{image}} finds its
    // picture.
    for (std::size_t part = 1; part <= parts; ++part)
        charts.push_back({{QStringLiteral("image"), summaryChartImage(part)},
                          {QStringLiteral("width"), QString::number(kSummaryChartWidth)}});
    return v;
}

} // namespace brumalo::report
