#pragma once
// The load chart in the report, drawn from the category cells of the result
// table as the results view draws it. The chart is the picture kChartImage;
// the template shows it with <img src="brumalo:load-chart.png" width="…">
// while {{chart}} is not empty (report_values.h).

#include "calc/result_table.h"
#include "report/picture.h"

#include <vector>

namespace brumalo::report {

inline constexpr char kChartImage[] = "brumalo:load-chart.png";

// The chart's picture; none when the table has no load to chart.
[[nodiscard]] std::vector<Picture> loadChartPictures(const calc::ResultTable& table);

} // namespace brumalo::report
