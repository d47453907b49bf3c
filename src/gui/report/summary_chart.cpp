/*
 * Turns the summary's rows into chart bars and draws them as images of kBarsPerImage bars each.
 * summaryBars picks the rooms with a usable cooling load, and summaryChartParts and
 * summaryChartImage give how many images there are and their names. summaryChartPictures finds the
 * largest load among the bars shown and renders every part against that one value, so all parts
 * share a single scale.
 */
#include "report/summary_chart.h"
#include "services/utf8_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace brumalo::report {

using services::qs;

namespace {

// The pixels a unit the images are drawn with: enough for a sharp print,
// small enough for dozens of parts (a part is about 4 MB).
constexpr int kChartScale = 2;
// The labels take at most this share of the width; longer ones are cut
// short with an ellipsis.
constexpr qreal kLabelShare = 0.3;

} // namespace

std::vector<SummaryBar> summaryBars(const summary::SummaryReport& report) {
    std::vector<SummaryBar> bars;
    for (const summary::Row& row : report.rows) {
        const std::optional<double>& load = row.number(summary::Column::CoolingLoad);
        // A failed row, or a load that is missing, infinite or NaN, gives no bar, so neither the
        // scale nor the part count ever rests on such a value.
        if (row.failure || !load || !std::isfinite(*load))
            continue;
        bars.push_back({qs(row.label), qs(row.text(summary::Column::CoolingLoad)), *load});
    }
    return bars;
}

std::size_t summaryChartParts(std::size_t bars) {
    // Caps at kMaxChartBars, then rounds up: 30 bars make (30 + 24) / 25 = 2 parts, 700 bars are
    // cut to 600 and make 24, and 0 bars make 0.
    const std::size_t shown = std::min(bars, kMaxChartBars);
    return (shown + kBarsPerImage - 1) / kBarsPerImage;
}

QString summaryChartImage(std::size_t part) {
    return QStringLiteral("brumalo:summary-chart-%1.png").arg(part);
}

QImage renderSummaryChart(const std::vector<SummaryBar>& bars, std::size_t first, std::size_t count,
                          double largest, const QFont& font, int width, int scale) {
    // Clamping keeps both loops inside the vector: a first past the end yields count 0, and a last
    // part starting at 25 of 30 bars gets 5.
    first = std::min(first, bars.size());
    count = std::min(count, bars.size() - first);
    const QFontMetricsF fm(font);
    const qreal row = fm.height() * 1.5;
    const qreal gap = fm.averageCharWidth();
    qreal labelWidth = 0;
    qreal valueWidth = 0;
    for (std::size_t k = first; k < first + count; ++k) {
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(bars[k].label));
        valueWidth = std::max(valueWidth, fm.horizontalAdvance(bars[k].value));
    }
    // Labels wider than 30 % of the width are elided to it below; with width 900 that is 270
    // units.
    labelWidth = std::min(labelWidth, width * kLabelShare);
    // At least one unit high, so a part with no bars still makes a valid image.
    const int height = std::max(1, static_cast<int>(std::ceil(row * static_cast<qreal>(count))));

    QImage image(width * scale, height * scale, QImage::Format_RGB16);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    const qreal axis = labelWidth + 2 * gap;
    // The bars get what is left after the label column, the widest value text and the gaps, but
    // never less than one gap.
    const qreal room = std::max<qreal>(width - axis - valueWidth - 3 * gap, gap);
    qreal y = 0;
    for (std::size_t k = first; k < first + count; ++k) {
        const SummaryBar& bar = bars[k];
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y, labelWidth, row), Qt::AlignLeft | Qt::AlignVCenter,
                         fm.elidedText(bar.label, Qt::ElideRight, labelWidth));
        qreal end = axis;
        if (largest > 0 && bar.amount > 0) {
            // The length is the bar's share of largest, capped at 1: with largest 2000 and a load
            // of 500, the bar fills a quarter of room.
            const qreal length = room * static_cast<qreal>(std::min(bar.amount / largest, 1.0));
            const QRectF box(axis, y + row * 0.2, length, row * 0.6);
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(QColor(0x6f, 0x8f, 0xbf));
            painter.drawRect(box);
            painter.setBrush(Qt::NoBrush);
            end = box.right();
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(end + gap, y, valueWidth + gap, row),
                         Qt::AlignLeft | Qt::AlignVCenter, bar.value);
        y += row;
    }
    // The axis the bars start from.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(QPointF(axis, 0), QPointF(axis, y));
    return image;
}

std::vector<Picture> summaryChartPictures(const summary::SummaryReport& report) {
    const std::vector<SummaryBar> bars = summaryBars(report);
    const std::size_t parts = summaryChartParts(bars.size());
    double largest = 0;
    for (std::size_t k = 0; k < std::min(bars.size(), kMaxChartBars); ++k)
        largest = std::max(largest, bars[k].amount);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    std::vector<Picture> pictures;
    for (std::size_t part = 0; part < parts; ++part)
        pictures.push_back({summaryChartImage(part + 1),
                            renderSummaryChart(bars, part * kBarsPerImage, kBarsPerImage, largest,
                                               font, kSummaryChartWidth, kChartScale)});
    return pictures;
}

} // namespace brumalo::report
