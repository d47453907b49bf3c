// The equipment size and the load chart read from a result table.
#include "calc/calculation.h"
#include "calc/load_summary.h"
#include "calc_fixture.h"
#include "model/number_text.h"
#include "model/units.h"

#include <gtest/gtest.h>

using namespace brumalo;
using namespace brumalo::calc;

namespace {

// A result table whose "Суммарная" row shows `watts` in a unit system, as the
// calculation would write it.
ResultTable totalShown(double watts, std::int16_t units) {
    // Only the heading and the CoolingLoad cell are set; every other cell stays empty, which is
    // all equipmentOf needs to read.
    ResultTable t;
    t.loadsHeading() = std::string(model::loadsHeading(units));
    t.value(Row::CoolingLoad) = model::formatValue(model::Kind::HeatGain, watts, units);
    return t;
}

// Flattens the optional class to its capacity, 0 when there is none, so the cases compare plain
// ints.
int classOf(const std::optional<EquipmentClass>& c) {
    return c ? c->watts : 0;
}

} // namespace

// Bounds are inclusive: exactly 2000 W takes the 2000 W class and 2000.1 W moves up to 2600 W.
// Zero or negative loads take none, as does anything above 14000 W.
TEST(Equipment, TheSmallestClassThatCoversTheLoad) {
    // Load in W, the class chosen (its capacity in W; 0 for none).
    const struct {
        double watts;
        int chosen;
    } cases[] = {
        {-5, 0},         {0, 0},         {0.1, 2000},      {1999.9, 2000}, {2000, 2000},
        {2000.1, 2600},  {2600, 2600},   {2600.1, 3500},   {3500, 3500},   {3500.1, 5000},
        {5000, 5000},    {5000.1, 7000}, {7000, 7000},     {7000.1, 8000}, {8000, 8000},
        {8000.1, 10000}, {10000, 10000}, {10000.1, 12500}, {12500, 12500}, {12500.1, 14000},
        {14000, 14000},  {14000.1, 0},   {1e9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classOf(sizeEquipment(c.watts).unit), c.chosen) << c.watts;
}

TEST(Equipment, LoadInKilowattsBtuPerHourAndTons) {
    // 12000 BTU/h by the program's factor (0.293 W each): one ton.
    const EquipmentSize s = sizeEquipment(3516);
    EXPECT_DOUBLE_EQ(s.kW, 3.516);
    EXPECT_NEAR(s.btuh, 12000, 1e-9);
    EXPECT_NEAR(s.tons, 1, 1e-12);
    EXPECT_EQ(s.loadText(), "Нагрузка с запасом: 3.52 кВт · 12000 BTU/h · 1.00 т холода");
    EXPECT_EQ(s.choiceText(), "Наименьший подходящий типоразмер кондиционера: 5.0 кВт («18», 18 "
                              "тыс. BTU/h)");
    // 1500 W takes the smallest class; above 14000 W and at 0 W the choice text explains why no
    // class is given.
    EXPECT_EQ(sizeEquipment(1500).choiceText(),
              "Наименьший подходящий типоразмер кондиционера: 2.0 кВт («07», 7 тыс. BTU/h)");
    EXPECT_EQ(sizeEquipment(14000.1).choiceText(),
              "Нагрузка больше наибольшего типоразмера бытовых кондиционеров (14.0 кВт): нужны "
              "несколько кондиционеров или полупромышленная система.");
    EXPECT_EQ(sizeEquipment(0).choiceText(), "Нагрузки на охлаждение нет: кондиционер не нужен.");
}

TEST(Equipment, BothUnitSystemsChooseTheSameClassAtEveryBound) {
    // The American table shows BTU/h to 0.1, which read back is a little off
    // the watts; the class must not change with the unit system.
    for (const EquipmentClass& c : kEquipmentClasses)
        for (double watts : {c.watts - 0.1, c.watts + 0.0, c.watts + 0.1}) {
            const auto si = equipmentOf(totalShown(watts, model::kInternational));
            const auto us = equipmentOf(totalShown(watts, model::kAmerican));
            ASSERT_TRUE(si && us) << watts;
            EXPECT_EQ(classOf(si->unit), classOf(us->unit)) << watts;
            EXPECT_EQ(classOf(si->unit), classOf(sizeEquipment(watts).unit)) << watts;
            EXPECT_DOUBLE_EQ(si->watts, us->watts) << watts;
        }
}

// A default table, an empty total cell and a heading whose unit equipmentOf does not take all give
// no result.
TEST(Equipment, NothingForAnEmptyTotalOrAHeadingOfNoUnit) {
    EXPECT_FALSE(equipmentOf(ResultTable{}));
    ResultTable t = totalShown(1000, model::kInternational);
    t.value(Row::CoolingLoad).clear();
    EXPECT_FALSE(equipmentOf(t));
    t = totalShown(1000, model::kInternational);
    t.loadsHeading() = "Тепл. нагрузка (кВт)";
    EXPECT_FALSE(equipmentOf(t));
}

TEST(LoadChart, BarsAreTheCategoryCellsOfACalculation) {
    CalcProject p = CalcProject::room6x4();
    p.r.WallOrient = 2;
    p.r.IntPos[1] = 3;
    p.r.People = 4;
    p.r.Safety = 10;
    for (std::int16_t units : {model::kInternational, model::kAmerican}) {
        ResultTable t;
        t.loadsHeading() = std::string(model::loadsHeading(units));
        ASSERT_FALSE(RunCalculation(p.input(units), t));
        const LoadChart chart = categoryChart(t);
        EXPECT_EQ(chart.title, t.loadsHeading());
        // One bar per kChartRows entry, in that order, copying caption, value and share from the
        // table; amount is the leading number of the value text.
        ASSERT_EQ(chart.bars.size(), kChartRows.size());
        double largest = 0;
        for (std::size_t k = 0; k < kChartRows.size(); ++k) {
            const ChartBar& b = chart.bars[k];
            EXPECT_EQ(b.row, kChartRows[k]);
            EXPECT_EQ(b.caption, rowCaption(b.row));
            EXPECT_EQ(b.value, t.value(b.row));
            EXPECT_EQ(b.share, t.share(b.row));
            EXPECT_DOUBLE_EQ(b.amount, model::readLeadingNumber(t.value(b.row)));
            largest = std::max(largest, b.amount);
        }
        // The largest amount is checked above zero, so the comparisons with largest() and empty()
        // run on a chart that has real bars.
        EXPECT_GT(largest, 0);
        EXPECT_DOUBLE_EQ(chart.largest(), largest);
        EXPECT_FALSE(chart.empty());
    }
}

TEST(LoadChart, EmptyAndNegativeCellsDrawNoBar) {
    ResultTable t;
    // An empty table gives an empty chart whose largest amount is 0.
    EXPECT_TRUE(categoryChart(t).empty());
    EXPECT_EQ(categoryChart(t).largest(), 0);
    t.value(Row::EnclosureTemp) = "-12.5";
    t.value(Row::EnclosureSolar) = "30.0";
    const LoadChart chart = categoryChart(t);
    EXPECT_FALSE(chart.empty());
    // The negative cell keeps its amount on the first bar, EnclosureTemp, but largest() takes only
    // the 30 of the second.
    EXPECT_DOUBLE_EQ(chart.bars[0].amount, -12.5);
    EXPECT_DOUBLE_EQ(chart.largest(), 30);
}
