#pragma once
// The load chart of the results view: the categories of the load as bars
// with their values and shares, drawn by the chart painter the report uses
// too. It shows what it is given; the results view gives it the category
// cells each time they change.

#include "calc/load_summary.h"

#include <QWidget>

namespace brumalo::views {

class LoadChartView final : public QWidget {
    Q_OBJECT
public:
    explicit LoadChartView(QWidget* parent = nullptr);

    void setChart(calc::LoadChart chart);
    [[nodiscard]] const calc::LoadChart& chart() const { return m_chart; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    calc::LoadChart m_chart = calc::categoryChart(calc::ResultTable{});
};

} // namespace brumalo::views
