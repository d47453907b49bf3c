/*
 * Measures and draws a horizontal bar chart of a calc::LoadChart. It has a bold title band, then
 * one row per bar with a caption column, a bar starting at a vertical axis, and a label after the
 * bar. metricsOf derives every height and column width from the font. loadChartSize and
 * paintLoadChart both use it, so the size one reports matches what the other draws.
 * renderLoadChart takes its height from loadChartSize and paints the chart onto a white image.
 */
#include "report/load_chart_painter.h"
#include "services/utf8_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brumalo::report {

using services::qs;

namespace {

// "1234.5 · 45.6 %", or nothing for an empty cell.
QString labelOf(const calc::ChartBar& bar) {
    // A bar with no value gets no label, even when it has a share.
    if (bar.value.empty())
        return {};
    QString label = qs(bar.value);
    if (!bar.share.empty())
        label += QStringLiteral(" · ") + qs(bar.share) + QStringLiteral(" %");
    return label;
}

struct Metrics {
    qreal title, row, caption, label, gap;
};

Metrics metricsOf(const calc::LoadChart& chart, const QFont& font) {
    const QFontMetricsF fm(font);
    // The label column's width starts at that of a wide sample label, so short labels never make
    // it narrower; the caption column starts at 0. With a font 10 high, the title band is 18 and
    // each row is 19.
    Metrics m{fm.height() * 1.8, fm.height() * 1.9, 0,
              fm.horizontalAdvance(QStringLiteral("000000.0 · 100.0 %")), fm.averageCharWidth()};
    for (const calc::ChartBar& bar : chart.bars) {
        m.caption = std::max(m.caption, fm.horizontalAdvance(qs(bar.caption)));
        m.label = std::max(m.label, fm.horizontalAdvance(labelOf(bar)));
    }
    return m;
}

} // namespace

QSizeF loadChartSize(const calc::LoadChart& chart, const QFont& font) {
    const Metrics m = metricsOf(chart, font);
    // The bars' natural length is 16 average character widths.
    const qreal bars = QFontMetricsF(font).averageCharWidth() * 16;
    // The width is four gaps: two before the axis and two around the label. For example, 3 rows of
    // 19, a title of 18 and a gap of 6 give a height of 18 + 57 + 6 = 81.
    return {m.caption + bars + m.label + 4 * m.gap,
            m.title + m.row * static_cast<qreal>(chart.bars.size()) + m.gap};
}

void paintLoadChart(QPainter& painter, const QRectF& area, const calc::LoadChart& chart,
                    const QFont& font, const ChartColours& colours) {
    const Metrics m = metricsOf(chart, font);
    // Saved so the caller's font, pen and hints are handed back by restore at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(colours.text);

    QFont bold = font;
    bold.setBold(true);
    painter.setFont(bold);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), m.title),
                     Qt::AlignLeft | Qt::AlignVCenter, qs(chart.title));
    painter.setFont(font);

    const qreal axis = area.left() + m.caption + 2 * m.gap;
    // The length of the largest bar: what is left after the label column and two gaps, but never
    // less than one gap, so a narrow area still gives bars a positive length.
    const qreal room = std::max<qreal>(area.right() - axis - m.label - 2 * m.gap, m.gap);
    const double largest = chart.largest();
    qreal y = area.top() + m.title;
    for (const calc::ChartBar& bar : chart.bars) {
        const QRectF row(area.left(), y, area.width(), m.row);
        painter.setPen(colours.text);
        painter.drawText(QRectF(row.left(), row.top(), m.caption, row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, qs(bar.caption));
        qreal end = axis;
        if (largest > 0 && bar.amount > 0) {
            // The length is proportional to the amount: with room 100, amount 30 and largest 60,
            // the bar is 50 long.
            const qreal length = room * static_cast<qreal>(bar.amount / largest);
            // The bar takes the middle 60% of its row, leaving 20% above and below.
            const QRectF box(axis, row.top() + row.height() * 0.2, length, row.height() * 0.6);
            // A pen width of 0 is cosmetic: one device pixel however the painter is scaled.
            painter.setPen(QPen(colours.outline, 0));
            painter.setBrush(colours.bar);
            painter.drawRect(box);
            painter.setBrush(Qt::NoBrush);
            // Without a bar, the label starts one gap after the axis.
            end = box.right();
        }
        painter.setPen(colours.text);
        painter.drawText(QRectF(end + m.gap, row.top(), m.label + m.gap, row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, labelOf(bar));
        y += m.row;
    }
    // The axis the bars start from.
    painter.setPen(QPen(colours.outline, 0));
    // Drawn after all the rows, from the bottom of the title band to the bottom of the last row.
    painter.drawLine(QPointF(axis, area.top() + m.title), QPointF(axis, y));
    painter.restore();
}

QImage renderLoadChart(const calc::LoadChart& chart, const QFont& font, int width, int scale) {
    const QSizeF natural = loadChartSize(chart, font);
    // Rounded up so the last row is not cut off.
    const int height = static_cast<int>(std::ceil(natural.height()));
    // The pixel size is the size in units times scale; painter.scale below maps units to pixels.
    // For example, width 400 at scale 3 gives 1200 pixels.
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    // Drawn with the default ChartColours.
    paintLoadChart(painter, QRectF(0, 0, width, height), chart, font);
    return image;
}

} // namespace brumalo::report
