#pragma once
// The load chart and the equipment size in the report, made from the texts
// of the print record as the results view makes them from its cells.
//
// Values the template can name: {{equipment load}} and {{equipment choice}}
// (empty without a total in a known unit) and {{chart}} ("1" while there is a
// chart to show). The chart itself is the image kChartImage, added to the
// document after its HTML is set; the template shows it with
// <img src="brumalo:load-chart.png" width="…">.

#include "calc/result_table.h"

#include <QString>
#include <map>

class QTextDocument;

namespace brumalo::services {

inline constexpr char kChartImage[] = "brumalo:load-chart.png";

void addSummaryValues(const calc::ResultTable& table, std::map<QString, QString>& values);
void addChartImage(const calc::ResultTable& table, QTextDocument& document);

} // namespace brumalo::services
