#pragma once
// The values the summary template (brumalosum.rpt) names, made from the
// printed summary's value (summary::SummaryReport) alone, so that what the
// template can show is written down in one place. Every cell is the text the
// summary table shows (summary::headingOf, Row::text, Totals::text); the
// columns come from summary::columns(), so a column added there is printed
// without a change here.
//   plain  {{file}} (the summary file's name, "" for a summary not saved
//          yet), {{units}} (the unit system, "Международные единицы"),
//          {{room count}}, {{totals caption}} ("Итого" or "Итого (неполные:
//          нет 1 из 3 помещений)"), {{incomplete}} (the rooms the totals
//          leave out, "нет 1 из 3 помещений", or ""), {{factor caption}} and
//          {{factor}} ("Коэффициент одновременности", "0.9" or "не задан
//          верно"), {{system load heading}} and {{system load}} ("Нагрузка
//          системы (Вт), коэффициент 0.9", "18254.2" or "не рассчитана"),
//          {{chart}} ("1" while there is a chart of the rooms' cooling loads),
//          {{chart title}} (the cooling load's heading with its unit),
//          {{chart omitted}} ("" or why the chart shows fewer rooms than the
//          table);
//   lists  {{*columns}}, one item a column: {{heading}} (with its unit),
//          {{align}} ("left" for a text, "right" for a number) and {{width}}
//          (its share of the table's width in per cent);
//          {{*rooms}}, one item a room in the order shown: {{label}},
//          {{failed}} ("1" for a room without figures), {{reason}} (why), and
//          the list {{*cells}}, one item a column: {{text}} and {{align}};
//          {{*totals}}, the totals row's cells (the caption first), each a
//          {{text}} and {{align}};
//          {{*charts}}, one item an image of the chart: {{image}} (its name,
//          summary_chart.h) and {{width}} (in the document's units).
// The print job (print_job.h) adds {{program}} and {{date}}, which belong to
// the printing.

#include "report/report_values.h"
#include "summary/summary_report.h"

namespace brumalo::report {

[[nodiscard]] ReportValues summaryValues(const summary::SummaryReport& report);

} // namespace brumalo::report
