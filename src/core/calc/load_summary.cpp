/*
 * Reads the chart bars and the equipment size back from the result table's display texts. This way
 * they match what the table shows in either unit system.
 */
#include "calc/load_summary.h"

#include "model/errors.h"
#include "model/number_text.h"
#include "model/units.h"

#include <cmath>

namespace brumalo::calc {

namespace {

// The number a cell shows; none for an empty or unreadable text.
std::optional<double> numberOf(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    try {
        // Empty, overflowing or non-finite texts all give no number.
        const double v = model::readLeadingNumber(text);
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    } catch (const OverflowError&) {
        return std::nullopt;
    }
}

} // namespace

double LoadChart::largest() const {
    // Starting at 0 keeps negative amounts from setting the bar length.
    double m = 0;
    for (const ChartBar& b : bars)
        m = std::max(m, b.amount);
    return m;
}

bool LoadChart::empty() const {
    for (const ChartBar& b : bars)
        if (!b.value.empty())
            return false;
    return true;
}

LoadChart categoryChart(const ResultTable& table) {
    LoadChart chart;
    chart.title = table.loadsHeading();
    for (Row row : kChartRows)
        chart.bars.push_back({row, rowCaption(row), table.value(row), table.share(row),
                              numberOf(table.value(row)).value_or(0)});
    return chart;
}

std::optional<std::int16_t> unitSystemOf(const ResultTable& table) {
    // Only the headings the program writes for the two systems are recognised.
    for (std::int16_t units : {model::kInternational, model::kAmerican})
        if (table.loadsHeading() == model::loadsHeading(units))
            return units;
    return std::nullopt;
}

std::optional<EquipmentSize> equipmentOf(const ResultTable& table) {
    const std::optional<std::int16_t> units = unitSystemOf(table);
    const std::optional<double> shown = numberOf(table.value(Row::CoolingLoad));
    if (!units || !shown)
        return std::nullopt;
    return equipmentForLoad(model::toStorage(model::Kind::HeatGain, *shown, *units));
}

std::optional<EquipmentSize> equipmentForLoad(double watts) {
    // The ×10 is checked first so that rounding to 0.1 W never sees an infinite value. For
    // example, 3519.96 W becomes 35200 / 10 = 3520.0 W.
    if (!std::isfinite(watts * 10))
        return std::nullopt;
    return sizeEquipment(std::round(watts * 10) / 10);
}

} // namespace brumalo::calc
