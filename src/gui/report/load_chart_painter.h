#pragma once
// The load chart drawn with QPainter: the same drawing for the results view
// and, as an image, for the report. One row per category: its caption, a
// horizontal bar scaled to the largest value, and the value with its share
// written after the bar; the category table's heading (with its unit) as the
// title. Every bar is labelled and outlined, so the chart reads in black and
// white print as well as on the screen.

#include "calc/load_summary.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace brumalo::report {

struct ChartColours {
    QColor text = Qt::black;
    QColor bar = QColor(0x6f, 0x8f, 0xbf);
    QColor outline = Qt::black;
};

// The size the chart needs with this font, its bars at their natural length.
[[nodiscard]] QSizeF loadChartSize(const calc::LoadChart& chart, const QFont& font);

void paintLoadChart(QPainter& painter, const QRectF& area, const calc::LoadChart& chart,
                    const QFont& font, const ChartColours& colours = {});

// The chart as an image `width` units wide (the height follows), drawn at
// `scale` pixels a unit so that it stays sharp when printed.
[[nodiscard]] QImage renderLoadChart(const calc::LoadChart& chart, const QFont& font, int width,
                                     int scale);

} // namespace brumalo::report
