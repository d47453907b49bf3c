// The calculation run: cells, shares, modes, units and failures.
#include "calc/calculation.h"
#include "calc_fixture.h"
#include "damaged_record.h"
#include "model/number_text.h"
#include "model/project_file.h"

#include <gtest/gtest.h>
#include <random>

using namespace brumalo;
using namespace brumalo::calc;

namespace {

// Nothing gains heat: every neighbour is a cooler room, no apertures, no air.
// Only what a test adds shows up.
CalcProject quiet() {
    // Room air at 35 °C and 50 % equals the fixture's outdoor 35 °C and 50 %, so air exchange
    // finds no difference to carry.
    CalcProject p;
    p.r.RoomTemp = 35;
    p.r.RoomHum = 50;
    return p;
}

// RunCalculation reports failure with a value that is true and dereferences to a message; gtest
// evaluates the streamed *failure only when the expectation fails. The table is returned even
// then.
ResultTable run(const CalcProject& p, std::int16_t units = 0) {
    ResultTable t;
    const auto failure = RunCalculation(p.input(units), t);
    EXPECT_FALSE(failure) << *failure;
    return t;
}

// readLeadingNumber parses the number at the start of a cell, so formatted cells like "1667.4" can
// be compared numerically.
double number(const std::string& text) {
    return model::readLeadingNumber(text);
}

} // namespace

// 5000 W with a 10 % margin gives 500 W and a cooling load of 5500. Shares are taken of the
// cooling load: 500 / 5500 = 9.1 % and 5000 / 5500 = 90.9 %. The total rows show "100" without a
// decimal.
TEST(Calculation, SafetyMarginAndTotals) {
    CalcProject p = quiet();
    p.r.Electric = 5000;
    p.r.Safety = 10;
    const ResultTable t = run(p);
    EXPECT_EQ(t.value(Row::Total), "5000.0");
    EXPECT_EQ(t.value(Row::Appliances), "5000.0");
    EXPECT_EQ(t.share(Row::Appliances), "100.0");
    EXPECT_EQ(t.value(Row::Margin), "500.0");
    EXPECT_EQ(t.value(Row::CoolingLoad), "5500.0");
    EXPECT_EQ(t.share(Row::Margin), "9.1");
    EXPECT_EQ(t.share(Row::Internal), "90.9");
    EXPECT_EQ(t.share(Row::Total), "100");
    EXPECT_EQ(t.share(Row::CoolingLoad), "100");

    // In the "us" units 5000 / 0.293 = 17064.8 BTU/h, while the shares stay the same.
    const ResultTable us = run(p, 1);
    EXPECT_EQ(us.value(Row::Total), "17064.8");
    EXPECT_EQ(us.value(Row::Margin), "1706.5");
    EXPECT_EQ(us.share(Row::Margin), "9.1");
}

// With no gain at all, every value cell still shows "0.0" and every share "0.0", and the two total
// rows show "100", so no share is divided by zero.
TEST(Calculation, NothingAtAllShowsZerosAndHundreds) {
    const ResultTable t = run(quiet());
    for (Row row :
         {Row::Wall1, Row::Ceiling, Row::Floor, Row::Aperture8, Row::Ventilation, Row::Infiltration,
          Row::MiscSources, Row::Total, Row::EnclosureTemp, Row::Margin, Row::CoolingLoad}) {
        EXPECT_EQ(t.value(row), "0.0");
        if (row != Row::Total && row != Row::CoolingLoad) {
            EXPECT_EQ(t.share(row), "0.0");
        }
    }
    EXPECT_EQ(t.share(Row::Total), "100");
    EXPECT_EQ(t.share(Row::CoolingLoad), "100");
}

// The aperture's 0.04 W is shown as "0.0", and its share shows "0.0" as well, while the appliances
// alone make up the "100.0".
TEST(Calculation, SharesComeFromTheDisplayedValues) {
    CalcProject p = quiet();
    p.r.Electric = 1000;
    // A 2 m × 2 m opening filling wall 1, with a 36 °C neighbour: 4 m² × 0.01 × 1 K = 0.04 W.
    model::setText(p.r.FenName[1], "Лист", model::kFenNameWidth);
    p.r.ApertHeight[1] = p.r.ApertWidth[1] = 2000;
    p.r.IntTemp[1] = 36;
    p.c.fen[1] = {0.01, 0};
    const ResultTable t = run(p);
    EXPECT_EQ(t.value(Row::Aperture1), "0.0");
    EXPECT_EQ(t.share(Row::Aperture1), "0.0");
    EXPECT_EQ(t.value(Row::Wall1), "0.0");
    EXPECT_EQ(t.value(Row::Total), "1000.0");
    EXPECT_EQ(t.share(Row::Appliances), "100.0");
}

TEST(Calculation, RectangularAndLShapedCells) {
    CalcProject p = CalcProject::room6x4();
    p.r.IntPos = {2, 2, 2, 2, 2, 1, 1};
    p.r.VentRate = 1;
    ResultTable t;
    // Wall0 holds the L-shaped plan's inner walls. It is filled with "stale" beforehand so that
    // the rectangular run is seen to clear it.
    t.value(Row::Wall0) = t.share(Row::Wall0) = "stale";
    ASSERT_FALSE(RunCalculation(p.input(), t));
    EXPECT_EQ(t.value(Row::Wall0), "");
    EXPECT_EQ(t.share(Row::Wall0), "");
    for (Row row : {Row::Wall1, Row::Wall2, Row::Wall3, Row::Wall4, Row::Ceiling, Row::Floor})
        EXPECT_NE(t.value(row), "");

    p.r.RoomLayout = 1;
    p.r.WallLength = {0, 6000, 4000, 2500, 1500};
    ASSERT_FALSE(RunCalculation(p.input(), t));
    EXPECT_GT(number(t.value(Row::Wall0)), 0);
    EXPECT_NE(t.share(Row::Wall0), "");

    // The two groupings add up to the same total before formatting.
    double byKind = 0;
    // There are six rounded summands and a rounded total, each off by at most 0.05, so the 0.35
    // tolerance covers 7 × 0.05.
    for (Row row : {Row::EnclosureTemp, Row::EnclosureSolar, Row::ApertureTemp, Row::ApertureSolar,
                    Row::Air, Row::Internal})
        byKind += number(t.value(row));
    EXPECT_NEAR(byKind, number(t.value(Row::Total)), 0.35);
}

// In detailed mode the percentage cell Service is emptied. In percentage mode the four detailed
// rows are emptied.
TEST(Calculation, DetailedAndPercentageModesEmptyTheOtherCells) {
    CalcProject p = CalcProject::room6x4();
    p.r.WallOrient = 2;
    p.r.IntPos[1] = 3;
    p.r.People = 4;
    ResultTable t;
    ASSERT_FALSE(RunCalculation(p.input(), t));
    EXPECT_EQ(t.value(Row::Service), "");
    EXPECT_EQ(t.share(Row::Service), "");
    EXPECT_EQ(t.value(Row::People), "408.0");

    p.r.MiscDetFlag = 0;
    p.r.MiscGains = 10;
    ASSERT_FALSE(RunCalculation(p.input(), t));
    for (Row row : {Row::Infiltration, Row::People, Row::Appliances, Row::MiscSources}) {
        EXPECT_EQ(t.value(row), "");
        EXPECT_EQ(t.share(row), "");
    }
    // 10 % of the wall's 1667.3625 W; the ventilation adds nothing here.
    EXPECT_EQ(t.value(Row::Service), "166.7");
    // The total is 1667.4 + 166.7 = 1834.1, and the service share is 166.7 / 1834.1 = 9.1 %.
    // Internal equals Service because in this mode Service is the only internal gain.
    EXPECT_EQ(t.value(Row::Total), "1834.1");
    EXPECT_EQ(t.share(Row::Service), "9.1");
    EXPECT_EQ(t.value(Row::Internal), "166.7");
}

// Each non-empty value in "us" is the SI value divided by 0.293, within 0.2 to allow for the
// rounded SI text. Shares agree within 0.11 because each comes from values rounded differently.
// Empty cells stay empty in both systems.
TEST(Calculation, AmericanUnitsConvertValuesNotShares) {
    CalcProject p = CalcProject::room6x4();
    p.r.IntPos = {0, 3, 1, 2, 0, 4, 2};
    p.r.People = 3;
    p.r.VentRate = 2;
    p.r.Cracks = 3;
    const ResultTable si = run(p, 0);
    const ResultTable us = run(p, 1);
    for (int row = 0; row < kRowCount; ++row) {
        const Row r = static_cast<Row>(row);
        if (si.value(r).empty()) {
            EXPECT_EQ(us.value(r), "");
            continue;
        }
        EXPECT_NEAR(number(us.value(r)), number(si.value(r)) / 0.293, 0.2) << row;
        EXPECT_NEAR(number(us.share(r)), number(si.share(r)), 0.11) << row;
    }
}

// Each case damages one input so that a step of the run throws. RunCalculation must then return a
// message containing "Ошибка расчёта" instead of letting the exception escape.
TEST(Calculation, ArithmeticFailuresEndTheRunWithAClearError) {
    const struct {
        const char* what;
        void (*damage)(CalcProject&);
    } cases[] = {
        {"lengths near the 32-bit limits",
         [](CalcProject& p) {
             p.r.RoomLayout = 1;
             p.r.WallLength = {0, INT32_MAX, 4000, -5, 1000};
         }},
        {"room at -140 °C", [](CalcProject& p) { p.r.RoomTemp = -140; }},
        {"supply air at -273 °C",
         [](CalcProject& p) {
             p.r.RoomAmb = 1;
             p.r.VentTemp = -273;
         }},
        {"temperature difference overflows", [](CalcProject& p) { p.r.IntTemp[2] = INT32_MIN; }},
        {"2 × t overflows",
         [](CalcProject& p) {
             // Doubling INT32_MIN / 2 − 1 gives INT32_MIN − 2, below the 32-bit range.
             p.r.RoomTemp = INT32_MIN / 2 - 1;
             p.r.People = 1;
         }},
        {"attic at the most negative latitude",
         [](CalcProject& p) {
             p.r.IntPos[5] = 4;
             // SolarIrradiance throws for this latitude, as the physics tests show, and the attic
             // case reaches it.
             p.c.city.GeoLat = INT32_MIN;
         }},
        {"zero conductivity in the table",
         [](CalcProject& p) {
             model::setText(p.r.IsolName[3], "Ошибочная", model::kIsolNameWidth);
             // This conductivity makes the insulation resistance a division by zero.
             p.c.isol[3] = {50, 0};
         }},
    };
    for (const auto& c : cases) {
        CalcProject p = CalcProject::room6x4();
        c.damage(p);
        ResultTable t;
        const auto failure = RunCalculation(p.input(), t);
        ASSERT_TRUE(failure) << c.what;
        EXPECT_NE(failure->find("Ошибка расчёта"), std::string::npos) << *failure;
    }
}

// The run writes cells in order: enclosures, apertures, ventilation, then the totals and shares. A
// failure in the ventilation leaves the earlier cells updated and every later cell, including all
// shares, untouched.
TEST(Calculation, AFailedRunKeepsTheCellsWrittenSoFar) {
    CalcProject p = CalcProject::room6x4();
    p.r.WallOrient = 2;
    p.r.IntPos[1] = 3;
    p.r.RoomAmb = 1;
    p.r.VentTemp = -200; // fails in the ventilation, after the enclosures and apertures
    ResultTable t;
    for (int i = 0; i < ResultTable::kCellCount; ++i)
        t.cell(i) = "old";
    ASSERT_TRUE(RunCalculation(p.input(), t));
    // The worked south wall's 1667.3625 W shows as "1667.4".
    EXPECT_EQ(t.value(Row::Wall1), "1667.4");
    EXPECT_EQ(t.value(Row::Aperture8), "0.0");
    EXPECT_EQ(t.value(Row::ApertureSolar), "0.0");
    EXPECT_EQ(t.value(Row::Ventilation), "old");
    EXPECT_EQ(t.value(Row::Total), "old");
    EXPECT_EQ(t.share(Row::Wall1), "old");
}

// 300 random records with random caches are run in both unit systems on one reused table. Every
// run must return, and no cell may contain "inf" or "nan". The fixed seed makes the rounds
// repeatable.
TEST(Calculation, DamagedProjectsNeverCrashNorShowNonFiniteNumbers) {
    std::mt19937 gen(20261212);
    int failed = 0;
    for (int round = 0; round < 300; ++round) {
        CalcProject p;
        // Every other record with its lists in range, so that the run goes deep.
        p.r = test::randomRecord(gen, round % 2 == 0);
        p.c.city = {static_cast<std::int32_t>(gen()), static_cast<std::int32_t>(gen()),
                    static_cast<std::int32_t>(gen())};
        for (auto& f : p.c.fen)
            f = {static_cast<double>(gen()) / 1e3, static_cast<double>(gen()) / 1e9};
        for (auto& i : p.c.isol)
            i = {static_cast<std::int32_t>(gen()), static_cast<double>(gen() % 1000) / 1000};
        ResultTable t;
        for (std::int16_t units : {0, 1}) {
            if (RunCalculation(p.input(units), t))
                ++failed;
            for (int i = 0; i < ResultTable::kCellCount; ++i) {
                EXPECT_EQ(t.cell(i).find("inf"), std::string::npos) << t.cell(i);
                EXPECT_EQ(t.cell(i).find("nan"), std::string::npos) << t.cell(i);
            }
        }
    }
    // At least one of the 600 runs must fail, which shows that the random inputs reach the error
    // path.
    EXPECT_GT(failed, 0);
}
