#pragma once
// What the load chart and the equipment size show, read from the cells of a
// result table as displayed — the same texts the results view and the print
// record hold — so that the chart and the size always agree with the table
// beside them, in either unit system.
//
// Chart: one bar for each category row from "Ограждения (разн. темп.)" to
// "Запас", with the row's value and share texts; bars are scaled to the
// largest value, and a negative or empty value draws no bar. Equipment: the
// category table's total converted to watts by the unit its heading names.

#include "calc/equipment.h"
#include "calc/result_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::calc {

struct ChartBar {
    Row row;
    std::string_view caption;
    std::string value; // the value cell's text ("" when the cell is empty)
    std::string share; // the share cell's text
    double amount = 0; // the value's number, in the units shown
};

struct LoadChart {
    std::string title; // the category table's value heading, e.g. "Тепл. нагрузка (Вт)"
    std::vector<ChartBar> bars;

    // The largest amount (0 when none is positive): the full length of a bar.
    [[nodiscard]] double largest() const;
    [[nodiscard]] bool empty() const;
};

// The category rows the chart shows, top to bottom.
inline constexpr const std::array<Row, 7>& kChartRows = kCategoryRows;
[[nodiscard]] LoadChart categoryChart(const ResultTable& table);

// The unit system the category heading names (0 international, 1 American),
// or none for a heading the program did not write.
[[nodiscard]] std::optional<std::int16_t> unitSystemOf(const ResultTable& table);

// The equipment size for the table's "Суммарная" row; none while that cell is
// empty or its unit unknown. The load is taken to the 0.1 W the international
// table shows, so both unit systems choose the same class.
[[nodiscard]] std::optional<EquipmentSize> equipmentOf(const ResultTable& table);
// The equipment size for a cooling load in watts, taken to the 0.1 W the
// international table shows; none for a load that is not finite.
[[nodiscard]] std::optional<EquipmentSize> equipmentForLoad(double watts);

} // namespace brumalo::calc
