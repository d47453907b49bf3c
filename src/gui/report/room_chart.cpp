#include "report/room_chart.h"

#include "calc/load_summary.h"
#include "report/load_chart_painter.h"

namespace brumalo::report {

namespace {

// The chart's width in the report's units (about 16 cm of an A4 page at 96
// dots an inch) and the pixels a unit it is drawn with, for a sharp print.
constexpr int kChartWidth = 600;
constexpr int kChartScale = 4;

} // namespace

std::vector<Picture> loadChartPictures(const calc::ResultTable& table) {
    const calc::LoadChart chart = calc::categoryChart(table);
    if (chart.empty())
        return {};
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    return {
        {QString::fromLatin1(kChartImage), renderLoadChart(chart, font, kChartWidth, kChartScale)}};
}

} // namespace brumalo::report
