/*
 * Shows the load chart as a widget. setChart stores the chart, asks the layout to measure it again
 * and repaints. Both size hints come from loadChartSize for the current font, rounded up, so the
 * chart is never squeezed. paintEvent draws it in the palette's window-text colour.
 */
#include "views/load_chart_view.h"

#include "report/load_chart_painter.h"

#include <QPainter>
#include <cmath>

namespace brumalo::views {

LoadChartView::LoadChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picLoadChart"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void LoadChartView::setChart(calc::LoadChart chart) {
    m_chart = std::move(chart);
    updateGeometry();
    update();
}

QSize LoadChartView::sizeHint() const {
    const QSizeF s = report::loadChartSize(m_chart, font());
    // Rounding up keeps a width such as 300.2 from being cut to 300 pixels.
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

QSize LoadChartView::minimumSizeHint() const {
    return sizeHint();
}

void LoadChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    report::ChartColours colours;
    colours.text = palette().color(QPalette::WindowText);
    colours.outline = colours.text;
    report::paintLoadChart(painter, QRectF(rect()), m_chart, font(), colours);
}

} // namespace brumalo::views
