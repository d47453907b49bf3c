#pragma once
// The load chart in the report, drawn from the category cells of the result
// table as the results view draws it. The chart is the image kChartImage,
// added to the document after its HTML is set; the template shows it with
// <img src="brumalo:load-chart.png" width="…"> while {{chart}} is not empty
// (report_values.h).

#include "calc/result_table.h"

class QTextDocument;

namespace brumalo::services {

inline constexpr char kChartImage[] = "brumalo:load-chart.png";

void addChartImage(const calc::ResultTable& table, QTextDocument& document);

} // namespace brumalo::services
