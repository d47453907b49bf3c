#pragma once
// The chart of the printed room summary: one horizontal bar a room, the
// room's cooling load, labelled with the room's label and the load's text as
// the table shows it. Rooms without figures are left out; every bar is
// scaled to the largest load of the summary and outlined, so the chart reads
// in black and white print.
//
// A summary may hold hundreds of rooms, and an image in a text document is
// never split across pages: the chart is drawn in parts of kBarsPerImage bars
// each, one image a part (kSummaryChartImage with the part's number, from 1),
// each short enough for a landscape page. The chart shows kMaxChartBars bars
// at most (the first rooms in the order shown); the template says when it
// leaves rooms out (summary_values.h).

#include "report/picture.h"
#include "summary/summary_report.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <cstddef>
#include <vector>

namespace brumalo::report {

inline constexpr std::size_t kBarsPerImage = 25;
inline constexpr std::size_t kMaxChartBars = 600;

struct SummaryBar {
    QString label;     // the room's label (user text, drawn as text, never markup)
    QString value;     // the load's text as the table shows it
    double amount = 0; // the load's number; a bar only when positive
};

// The bars of the rooms with figures, in the order shown.
[[nodiscard]] std::vector<SummaryBar> summaryBars(const summary::SummaryReport& report);
// How many images the chart takes (0 without a room with figures).
[[nodiscard]] std::size_t summaryChartParts(std::size_t bars);
// The name of the image of part `part` (from 1): "brumalo:summary-chart-1.png".
[[nodiscard]] QString summaryChartImage(std::size_t part);

// The width of a part in the document's units (the template shows it so):
// about 24 cm, the width of a landscape A4 page inside its margins.
inline constexpr int kSummaryChartWidth = 900;

// The bars [first, first + count) as an image `width` units wide, drawn at
// `scale` pixels a unit; `largest` is the full length of a bar.
[[nodiscard]] QImage renderSummaryChart(const std::vector<SummaryBar>& bars, std::size_t first,
                                        std::size_t count, double largest, const QFont& font,
                                        int width, int scale);

// The chart's images, one a part, in order.
[[nodiscard]] std::vector<Picture> summaryChartPictures(const summary::SummaryReport& report);

} // namespace brumalo::report
