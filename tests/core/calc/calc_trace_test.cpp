// The audit trail of the calculation: the worked examples' intermediate
// figures, every trail ending on its cell, and nothing changed by tracing.
#include "calc/calculation.h"
#include "calc/trace.h"
#include "calc_fixture.h"
#include "damaged_record.h"
#include "model/number_text.h"
#include "model/units.h"

#include <gtest/gtest.h>
#include <random>

using namespace brumalo;
using namespace brumalo::calc;

namespace {

// Pairs the result table of one run with the trace recorded during that run, so a test can compare
// what the cells show with the steps behind them.
struct Traced {
    ResultTable table;
    Trace trace;
};

// The `*failure` streamed after EXPECT_FALSE is evaluated by gtest only when the expectation
// fails, that is only when the optional holds a message, so a successful run never dereferences an
// empty result.
Traced traced(const CalcProject& p, std::int16_t units = 0) {
    Traced t;
    const auto failure = RunCalculation(p.input(units), t.table, &t.trace);
    EXPECT_FALSE(failure) << *failure;
    return t;
}

// The value of the step named `symbol` (the last one, when a name repeats).
double figure(const Trail& trail, std::string_view symbol) {
    // The scan keeps overwriting `found` instead of stopping at the first match, so when a symbol
    // such as "Q" appears several times in a trail the final step wins.
    const TraceStep* found = nullptr;
    for (const TraceStep& s : trail.steps)
        if (s.symbol == symbol)
            found = &s;
    // A missing symbol records a non-fatal failure and returns NaN, so any later comparison
    // against it fails too instead of the test aborting.
    if (!found) {
        ADD_FAILURE() << "no step " << symbol;
        return NAN;
    }
    return found->value;
}

// A plausible project: every field within its input range, lists in range,
// names of products and insulations known to the caches.
CalcProject plausible(std::mt19937& gen) {
    // Inclusive range by modulo: in(1, 3) takes gen() % 3, which is 0 to 2, and adds 1.
    auto in = [&](int lo, int hi) { return lo + static_cast<int>(gen() % (hi - lo + 1)); };
    CalcProject p;
    p.r = test::randomRecord(gen, true);
    auto& r = p.r;
    r.WallHeight = in(2000, 6000);
    r.WallLength = {0, in(3000, 20000), in(3000, 20000), 0, 0};
    // In an L-shaped room (RoomLayout 1) walls 3 and 4 are drawn no longer than walls 1 and 2; in
    // any other layout they repeat them, so opposite walls of a rectangle stay equal.
    r.WallLength[3] = r.RoomLayout == 1 ? in(1000, r.WallLength[1]) : r.WallLength[1];
    r.WallLength[4] = r.RoomLayout == 1 ? in(1000, r.WallLength[2]) : r.WallLength[2];
    // Slots 0 to 6 get an insulation, a count and a temperature each, but SolarPercent is filled
    // only for slots 0 to 5.
    for (int i = 0; i <= 6; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const bool insulated = gen() % 2 == 0;
        // Name and cached data are chosen from the same coin flip: an insulated slot gets "Вата"
        // with drawn data, an uninsulated one "(нет)" with a default IsolData.
        model::setText(r.IsolName[k], insulated ? "Вата" : "(нет)", model::kIsolNameWidth);
        p.c.isol[k] = insulated ? IsolData{in(20, 200), in(30, 60) / 1000.0} : IsolData{};
        r.IsolCount[k] = in(1, 3);
        r.IntTemp[k] = in(0, 50);
        if (i <= 5)
            r.SolarPercent[k] = in(0, 100);
    }
    // Aperture slots run from 1 to 8; about a third stay "(нет)" with an empty FenData, the rest
    // get "Окно" and drawn data.
    for (int b = 1; b <= 8; ++b) {
        const auto k = static_cast<std::size_t>(b);
        const bool used = gen() % 3 != 0;
        model::setText(r.FenName[k], used ? "Окно" : "(нет)", model::kFenNameWidth);
        p.c.fen[k] = used ? FenData{in(10, 60) / 10.0, in(1, 90) / 100.0} : FenData{};
        r.ApertHeight[k] = in(300, 3000);
        r.ApertWidth[k] = in(300, 4000);
        r.FenNumber[k] = in(1, 4);
        r.ShadePercent[k] = in(1, 100);
    }
    r.RoomTemp = in(16, 32);
    r.RoomHum = in(30, 70);
    r.VentRate = in(0, 6);
    r.VentTemp = in(10, 40);
    r.VentHum = in(20, 90);
    r.GroundTemp = in(5, 20);
    r.People = in(0, 40);
    r.SanNorm = in(0, 80);
    r.Electric = in(0, 20000);
    r.Nonelectric = in(0, 20000);
    r.MiscGains = in(0, 60);
    r.Safety = in(0, 30);
    p.c.city = {in(-70, 70), in(15, 45), in(20, 90)};
    return p;
}

} // namespace

// With the fixture's wall 1 facing south and dark outside, the trail reads Q_dt = U × A × Δt = 5 ×
// 18 × 11 = 990 W, then Q = 990 + 677.3625 = 1667.3625 W, shown in the table to one decimal as
// 1667.4.
TEST(Trace, WorkedEnclosureExample) {
    CalcProject p = CalcProject::room6x4();
    p.r.WallOrient = 2; // "Юг"
    p.r.IntPos[1] = 3;  // "Внешнее (тёмное)"
    const Traced t = traced(p);
    const Trail& wall = t.trace.of(Row::Wall1);
    EXPECT_DOUBLE_EQ(figure(wall, "A"), 18);
    EXPECT_DOUBLE_EQ(figure(wall, "U"), 5.0);
    EXPECT_DOUBLE_EQ(figure(wall, "Δt"), 11);
    EXPECT_NEAR(figure(wall, "Q_dt"), 990, 1e-9);
    EXPECT_DOUBLE_EQ(figure(wall, "I"), 334.5);
    EXPECT_DOUBLE_EQ(figure(wall, "a"), 0.75);
    EXPECT_NEAR(figure(wall, "Q_sol"), 677.3625, 1e-9);
    EXPECT_NEAR(figure(wall, "Q"), 1667.3625, 1e-9);
    EXPECT_EQ(wall.shown, "1667.4");

    // Each expected line is searched as a substring ending in "\n", so lines between them do not
    // matter, but every number must appear as traceNumber writes it, such as 677.363 and 1667.36.
    const std::string text = traceText(t.trace, Row::Wall1);
    for (const char* line :
         {"Коэффициент теплопередачи: U = 1 / (R_isol + R_mass + R_ext + 0.11) = 1 / (0 + 0.05 + "
          "0.04 + 0.11) = 5 Вт/(м²·К)\n",
          "Q_dt = U × A_net × Δt = 5 × 18 × 11 = 990 Вт\n",
          "Солнечная радиация: I = 21.3 × |φ| − 381 − 0.12 × φ² = 21.3 × 45 − 381 − 0.12 × 45² = "
          "334.5 Вт/м²\n",
          "Q = Q_dt + Q_sol = 990 + 677.363 = 1667.36 Вт\n", "В таблице, Вт: 1667.4\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin\n" << text;

    // In American units every figure also shows its American form, and the
    // table line shows the conversion the cell comes from.
    const std::string us = traceText(traced(p, model::kAmerican).trace, Row::Wall1);
    // The table line divides watts by 0.293 W per BTU/h: 1667.36 ÷ 0.293 = 5690.7. The 11 K
    // difference shows as 19.8 °F because a temperature difference scales by 1.8 with no offset.
    for (const char* line : {"= 5 Вт/(м²·К) = 0.880282 BTU/(h·sq.ft·°F)\n",
                             "Δt = t_out − t_room = 35 − 24 = 11 К = 19.8 °F\n",
                             "В таблице, BTU/h: 1667.36 ÷ 0.293 = 5690.7\n"})
        EXPECT_NE(us.find(line), std::string::npos) << line << "\nin\n" << us;
}

TEST(Trace, WorkedApertureVentilationAndServiceExamples) {
    CalcProject p = CalcProject::room6x4();
    p.r.WallOrient = 3; // "Запад"
    p.r.IntPos[1] = 2;
    model::setText(p.r.FenName[1], "Стеклопакет", model::kFenNameWidth);
    p.r.ApertHeight[1] = 1500;
    p.r.ApertWidth[1] = 1200;
    p.r.FenNumber[1] = 2;
    p.c.fen[1] = {2.8, 0.6};
    p.r.RoomAmb = 1; // mechanical, supply 35 °C / 50 %
    p.r.VentTemp = 35;
    p.r.VentHum = 50;
    p.r.VentRate = 2;
    p.r.Cracks = 2; // medium
    p.r.People = 10;
    p.r.Activity = 1; // moderate
    const Traced t = traced(p);

    const Trail& window = t.trace.of(Row::Aperture1);
    // A = 1.5 m × 1.2 m × 2 apertures = 3.6 m²; then Q_dt = 2.8 × 3.6 × 11 = 110.88 W and Q_sol =
    // 558 × 3.6 × 0.6 = 1205.28 W, which sum to Q = 1316.16 W. A tolerance is used because these
    // products are not exact in binary.
    EXPECT_NEAR(figure(window, "A"), 3.6, 1e-12);
    EXPECT_NEAR(figure(window, "Q_dt"), 110.88, 1e-9);
    EXPECT_DOUBLE_EQ(figure(window, "I"), 558);
    EXPECT_NEAR(figure(window, "Q_sol"), 1205.28, 1e-9);
    EXPECT_NEAR(figure(window, "Q"), 1316.16, 1e-9);

    const Trail& vent = t.trace.of(Row::Ventilation);
    // Each tolerance is half a unit in the last digit written: ρ to five decimals, the enthalpies
    // to three, the load to 0.1 W.
    EXPECT_NEAR(figure(vent, "ρ"), 1.18186, 5e-6);
    EXPECT_NEAR(figure(vent, "h_in"), 81.103, 5e-4);
    EXPECT_NEAR(figure(vent, "h_room"), 48.000, 5e-4);
    EXPECT_DOUBLE_EQ(figure(vent, "V"), 72);
    EXPECT_NEAR(figure(vent, "Q"), 1564.9, 0.05);

    const Trail& inf = t.trace.of(Row::Infiltration);
    EXPECT_NEAR(figure(inf, "w"), 2.7396, 5e-5);
    EXPECT_NEAR(figure(inf, "n"), 0.39509, 5e-6);
    EXPECT_NEAR(figure(inf, "Q_inf"), 309.1, 0.05);
    const Trail& people = t.trace.of(Row::People);
    // 132 W per person × 10 people = 1320 W, which the table cell shows to one decimal.
    EXPECT_DOUBLE_EQ(figure(people, "q"), 132);
    EXPECT_DOUBLE_EQ(figure(people, "Q_people"), 1320);
    EXPECT_EQ(t.table.value(Row::People), "1320.0");
}

TEST(Trace, EveryTrailEndsOnItsCellAndTracingChangesNoCell) {
    // The fixed seed makes the 60 rounds repeat exactly, and each round checks both unit systems.
    std::mt19937 gen(15);
    for (int round = 0; round < 60; ++round) {
        const CalcProject p = plausible(gen);
        for (std::int16_t units : {model::kInternational, model::kAmerican}) {
            SCOPED_TRACE("round " + std::to_string(round) + ", units " + std::to_string(units));
            ResultTable plain;
            ASSERT_FALSE(RunCalculation(p.input(units), plain));
            const Traced t = traced(p, units);
            // Tracing must not change any cell: the traced table is compared whole with a run made
            // without a trace.
            ASSERT_EQ(t.table, plain);
            for (int k = 0; k < kRowCount; ++k) {
                const auto row = static_cast<Row>(k);
                const Trail& trail = t.trace.of(row);
                const std::string& cell = plain.value(row);
                SCOPED_TRACE(std::string(rowCaption(row)));
                // Every row gets a trail, even one whose cell stays empty.
                ASSERT_FALSE(trail.steps.empty());
                if (cell.empty())
                    continue; // a row the project does not use: its trail says why
                // The last figure is the value the cell was formatted from.
                const TraceStep& last = trail.steps.back();
                EXPECT_EQ(last.qty, Qty::Heat);
                // The last step must be a heat value that, formatted as the table formats a heat
                // gain in these units, reproduces the cell text exactly.
                EXPECT_EQ(model::formatValue(model::Kind::HeatGain, last.value, units), cell);
                // As shown, the trail ends on the cell's text and then the share's.
                const std::vector<TraceLine> lines = traceLines(trail, units);
                // The shown trail needs at least two lines: the next to last ends on the cell
                // value and the last on the share cell.
                ASSERT_GE(lines.size(), 2u);
                const std::string& value = lines[lines.size() - 2].expression;
                EXPECT_EQ(value.substr(value.size() - cell.size()), cell);
                const std::string& share = lines.back().expression;
                const std::string& shareCell = plain.share(row);
                EXPECT_EQ(share.substr(share.size() - shareCell.size()), shareCell);
                if (row != Row::Total && row != Row::CoolingLoad) {
                    // The share as written: value ÷ displayed total × 100.
                    const std::string from = trail.shareNumbers;
                    // shareNumbers is read as "v ÷ d": the first number, then the one after the
                    // sign. "÷" takes two bytes in UTF-8 and the space after it one more, hence
                    // +3. Recomputing v ÷ d × 100 to one decimal must give the share cell exactly.
                    const double v = model::readLeadingNumber(from);
                    const double d = model::readLeadingNumber(from.substr(from.find("÷") + 3));
                    EXPECT_EQ(model::formatFixed(v / d * 100, 1), shareCell);
                }
            }
        }
    }
}

TEST(Trace, RowsTheProjectDoesNotUseSayWhy) {
    CalcProject p = CalcProject::room6x4(); // rectangular, detailed gains
    model::setText(p.r.FenName[2], "Окно", model::kFenNameWidth);
    // Aperture 2 is placed on wall 5, which a rectangular room lacks, and aperture 3 is left
    // unset, so each unused row must state its own reason.
    p.r.InstPlace[2] = 4; // "Стена 5"
    Traced t = traced(p);
    auto says = [&](Row row, const char* words) {
        const std::string text = traceText(t.trace, row);
        EXPECT_NE(text.find(words), std::string::npos) << text;
    };
    says(Row::Wall0, "Помещение прямоугольное: стен 5 и 6 нет");
    says(Row::Service, "заданы подробно");
    says(Row::Aperture2, "В прямоугольном помещении стен 5 и 6 нет");
    says(Row::Aperture3, "Проём не задан");

    // Switching miscellaneous gains to a 10 % share makes the people row unused and the service
    // row show its percentage formula.
    p.r.MiscDetFlag = 0;
    p.r.MiscGains = 10;
    t = traced(p);
    says(Row::People, "заданы процентом");
    says(Row::Service, "Q = 0.01 × p × Q_sum");
}

TEST(Trace, AFailedRunSaysWhereItStopped) {
    CalcProject p = CalcProject::room6x4();
    p.r.RoomAmb = 1;
    p.r.VentTemp = -200; // fails in the ventilation
    ResultTable table;
    Trace trace;
    const auto failure = RunCalculation(p.input(), table, &trace);
    ASSERT_TRUE(failure);
    // The trace keeps the same failure value the run returned, and rows computed before the
    // failing ventilation step stay in it.
    EXPECT_EQ(trace.failure, failure);
    EXPECT_FALSE(trace.of(Row::Wall1).steps.empty());
    // A later successful run starts afresh.
    p.r.VentTemp = 20;
    // The same Trace object is reused; a successful run must clear the earlier failure rather than
    // keep it.
    ASSERT_FALSE(RunCalculation(p.input(), table, &trace));
    EXPECT_FALSE(trace.failure);
}

TEST(Trace, NumbersAreWrittenForHandChecking) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {990, "990"},
        {677.3625, "677.363"},
        {1667.3625, "1667.36"},
        {0.00003, "0.00003"},
        {2.7395957, "2.7396"},
        {-359.82, "−359.82"},
        {0, "0"},
        {-0.0000001, "0"},
        {13041.25, "13041.3"},
        {1e-9, "0"},
        {101325, "101325"},
    };
    // The cases show at most six significant digits with trailing zeros dropped, a true minus sign
    // "−", and magnitudes as small as 1e-9 or −1e-7 written as "0" with no sign.
    for (const auto& c : cases)
        EXPECT_EQ(traceNumber(c.value), c.text) << c.value;
    EXPECT_EQ(operand(-5), "(−5)");
    EXPECT_EQ(quantityText(18, Qty::Area, model::kInternational), "18 м²");
    // 18 m² becomes 193.75 sq.ft, 24 °C becomes 75.2 °F, and 100 W/m² becomes 31.7075
    // BTU/(h·sq.ft).
    EXPECT_EQ(quantityText(18, Qty::Area, model::kAmerican), "193.75 sq.ft");
    EXPECT_EQ(quantityText(24, Qty::Temperature, model::kAmerican), "75.2 °F");
    EXPECT_EQ(quantityText(100, Qty::HeatFlux, model::kAmerican), "31.7075 BTU/(h·sq.ft)");
}

TEST(Trace, DamagedProjectsTraceWithoutChangingTheRun) {
    std::mt19937 gen(1512);
    for (int round = 0; round < 200; ++round) {
        CalcProject p;
        p.r = test::randomRecord(gen, round % 2 == 0);
        // Climate and cache fields take raw generator output, far outside any input range, to push
        // the calculation toward overflow and failure.
        p.c.city = {static_cast<std::int32_t>(gen() % 181) - 90, static_cast<std::int32_t>(gen()),
                    static_cast<std::int32_t>(gen() % 101)};
        for (auto& f : p.c.fen)
            f = {static_cast<double>(gen()) / 1e3, static_cast<double>(gen()) / 1e9};
        for (auto& i : p.c.isol)
            i = {static_cast<std::int32_t>(gen()), static_cast<double>(gen() % 1000) / 1000};
        for (std::int16_t units : {model::kInternational, model::kAmerican}) {
            ResultTable plain, traced;
            Trace trace;
            const auto a = RunCalculation(p.input(units), plain);
            const auto b = RunCalculation(p.input(units), traced, &trace);
            // The plain and traced runs must agree on failure and on every cell, and the trace
            // must hold the run's failure, if any.
            ASSERT_EQ(a, b) << round;
            ASSERT_EQ(plain, traced) << round;
            EXPECT_EQ(trace.failure, b);
            // No line of any trail may print "nan", whatever the damaged input produced.
            for (int k = 0; k < kRowCount; ++k)
                for (const TraceLine& line : traceLines(trace.of(static_cast<Row>(k)), units))
                    EXPECT_EQ(line.expression.find("nan"), std::string::npos) << line.expression;
        }
    }
}
