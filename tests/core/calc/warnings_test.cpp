// Warnings on suspicious input: each appears exactly when its condition
// holds, names the input it leads to, and speaks the unit system.
#include "calc/calculation.h"
#include "calc/warnings.h"
#include "calc_fixture.h"
#include "damaged_record.h"
#include "model/text.h"
#include "model/units.h"

#include <gtest/gtest.h>
#include <random>

using namespace brumalo;
using namespace brumalo::calc;

namespace {

// A sound project that warns of nothing: an office-like room of 6 × 4 m in
// a city of the database, with people, ventilation and a window on its
// external wall 1.
CalcProject sound() {
    // Starts from the fixture room and adds a listed city, a window on an external wall, people,
    // ventilation and appliances, so that each case below can break one condition at a time.
    CalcProject p = CalcProject::room6x4();
    model::setText(p.r.CityName, "Москва", model::kCityNameWidth);
    // Wall 1 is made external so the window on it raises no internal-wall solar-share warning.
    p.r.IntPos[1] = 2; // "Внешнее (среднее)"
    model::setText(p.r.FenName[1], "Окно", model::kFenNameWidth);
    p.r.ApertHeight[1] = 1500;
    p.r.ApertWidth[1] = 1200;
    p.c.fen[1] = {2.8, 0.6};
    p.r.People = 3;
    p.r.VentRate = 1;
    p.r.Electric = 1000;
    return p;
}

struct Run {
    CalcInput input;
    ResultTable table;
    std::vector<InputWarning> warnings;
};

// The database of these tests holds the product "Окно" only and no
// insulation: any other name is shown, and calculated, as "(нет)". The city
// list shows `city`, by default the project's own city.
std::vector<InputWarning> warn(const CalcProject& p, std::optional<std::string_view> city = {},
                               std::int16_t units = 0) {
    ResultTable t;
    CalcInput in = p.input(units);
    // Shown names are overwritten to mimic the test database: every insulation, and every product
    // but "Окно", shows as "(нет)".
    for (auto& name : in.isolShown)
        name = "(нет)";
    for (auto& name : in.fenShown)
        if (name != "Окно")
            name = "(нет)";
    LoadFigures figures;
    // The fourth argument collects the load figures that inputWarnings uses for its load per floor
    // area check; the run must succeed.
    EXPECT_FALSE(RunCalculation(in, t, nullptr, &figures));
    // By default the city list shows the stored name with its trailing padding trimmed.
    return inputWarnings(in, city.value_or(model::trimRight(p.r.CityName)), &figures);
}

// Joins the warning texts, one per line, for failure messages and for comparing with "".
std::string texts(const std::vector<InputWarning>& ws) {
    std::string out;
    for (const auto& w : ws)
        out += w.text + "\n";
    return out;
}

} // namespace

TEST(Warnings, EachAppearsExactlyWhenItsConditionHolds) {
    // The sound project must warn of nothing first, so in each case below the single change is the
    // only cause of the one warning expected.
    ASSERT_TRUE(warn(sound()).empty()) << texts(warn(sound()));
    const struct {
        const char* what;
        void (*change)(CalcProject&);
        WarningKind kind;
        std::string_view control;
        int index;
        std::optional<Row> row;
        const char* words;
    } cases[] = {
        {"an aperture group larger than its wall", [](CalcProject& p) { p.r.FenNumber[1] = 12; },
         WarningKind::ApertureLargerThanEnclosure, "txtFenNumber", 1, Row::Aperture1,
         "Проёмы на стене 1 (21.6 м²) больше площади стены 1 (18 м²)"},
        {"a roof light larger than the ceiling",
         [](CalcProject& p) {
             // Aperture 1 moves to the ceiling: 14 × 1.5 m × 1.2 m = 25.2 m², larger than the 6 ×
             // 4 = 24 m² ceiling.
             p.r.InstPlace[1] = 6;
             p.r.IntPos[5] = 1;
             p.r.SolarPercent[5] = 0;
             p.r.FenNumber[1] = 14;
         },
         WarningKind::ApertureLargerThanEnclosure, "txtFenNumber", 1, Row::Aperture1, "на потолке"},
        {"an aperture on wall 5 of a rectangular room",
         [](CalcProject& p) { p.r.InstPlace[1] = 4; }, WarningKind::ApertureOnMissingWall,
         "cboInstPlace", 1, Row::Aperture1, "«Стена 5»"},
        {"an insulation the database does not hold",
         [](CalcProject& p) { model::setText(p.r.IsolName[3], "Пробка", model::kIsolNameWidth); },
         WarningKind::UnknownName, "cboIsolName", 3, Row::Wall3, "Теплоизоляции «Пробка»"},
        {"a product the database does not hold",
         [](CalcProject& p) { model::setText(p.r.FenName[4], "Витраж", model::kFenNameWidth); },
         WarningKind::UnknownName, "cboFenName", 4, Row::Aperture4, "Изделия «Витраж» (проём 4)"},
        {"people and no outside air at all", [](CalcProject& p) { p.r.VentRate = 0; },
         WarningKind::NoOutsideAir, "txtVentRate", -1, Row::Ventilation, "3 чел."},
        {"a load per floor area far above the usual band",
         [](CalcProject& p) { p.r.Electric = 20000; }, WarningKind::SpecificLoad, "", -1,
         Row::Appliances, "30 Вт/м² – 300 Вт/м²"},
        {"a load per floor area far below the usual band",
         [](CalcProject& p) {
             // A 30 m × 30 m floor of 900 m² with no appliances, people or ventilation puts the
             // load per area below the band; the warning leads to wall length 1 and the Floor row.
             p.r.WallLength = {0, 30000, 30000, 30000, 30000};
             p.r.Electric = 0;
             p.r.People = 0;
             p.r.VentRate = 0;
         },
         WarningKind::SpecificLoad, "txtWallLength", 1, Row::Floor, "общий ориентир"},
        {"a window on an internal wall", [](CalcProject& p) { p.r.IntPos[1] = 0; },
         WarningKind::SolarShareOnInternal, "cboIntPos", 1, Row::Wall1,
         "Стена 1 — внутреннее ограждение, а на ней проём 1: доля солнечной радиации 100 %"},
        {"an internal wall still at the default temperature beyond, the room's changed",
         [](CalcProject& p) { p.r.IntTemp[3] = model::ProjectRecord{}.IntTemp[3]; },
         WarningKind::DefaultTempBeyond, "txtIntTemp", 3, Row::Wall3,
         "«Температура за ограждением» (25 °C) осталась значением по умолчанию, а температура "
         "в помещении 24 °C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CalcProject p = sound();
        c.change(p);
        const std::vector<InputWarning> ws = warn(p);
        // Exactly one warning must appear, and its kind, control, index, row and words must all
        // match the case.
        ASSERT_EQ(ws.size(), 1u) << texts(ws);
        EXPECT_EQ(ws[0].kind, c.kind);
        EXPECT_EQ(ws[0].target.control, c.control);
        EXPECT_EQ(ws[0].target.index, c.index);
        EXPECT_EQ(ws[0].target.row, c.row);
        EXPECT_NE(ws[0].text.find(c.words), std::string::npos) << ws[0].text;
    }
}

TEST(Warnings, NearMissesStaySilent) {
    const struct {
        const char* what;
        void (*change)(CalcProject&);
    } cases[] = {
        {"apertures exactly as large as their wall",
         [](CalcProject& p) {
             // 3 m × 6 m = 18 m², exactly the area of wall 1: an equal area stays silent, only a
             // larger one warns.
             p.r.ApertHeight[1] = 3000;
             p.r.ApertWidth[1] = 6000;
         }},
        {"an aperture on wall 5 of an L-shaped room",
         [](CalcProject& p) {
             // An L-shaped room has a wall 5, so an aperture there is valid; slot 0 serves walls 5
             // and 6, as the insulation and temperature cases with index 0 also show.
             p.r.RoomLayout = 1;
             p.r.WallLength = {0, 6000, 4000, 4000, 2000};
             p.r.InstPlace[1] = 4;
             p.r.IntPos[0] = 2;
         }},
        {"an unused aperture on wall 6", [](CalcProject& p) { p.r.InstPlace[2] = 5; }},
        {"the insulation of walls 5 and 6 in a rectangular room",
         [](CalcProject& p) { model::setText(p.r.IsolName[0], "Пробка", model::kIsolNameWidth); }},
        {"people with only the sanitary minimum of air",
         [](CalcProject& p) {
             // The sanitary minimum of air counts as outside air for people, even with no
             // ventilation rate.
             p.r.VentRate = 0;
             p.r.SanNormFlag = 1;
         }},
        {"people with only infiltration",
         [](CalcProject& p) {
             // Infiltration through cracks also counts as outside air.
             p.r.VentRate = 0;
             p.r.Cracks = 3;
         }},
        {"no air and no people",
         [](CalcProject& p) {
             // With air and people removed, 2000 W of appliances over the 24 m² floor, about 83
             // W/m², keeps the load per area inside the band.
             p.r.VentRate = 0;
             p.r.People = 0;
             p.r.Electric = 2000;
         }},
        {"people in percentage mode, no air",
         [](CalcProject& p) {
             p.r.VentRate = 0;
             p.r.MiscDetFlag = 0;
             p.r.MiscGains = 50;
         }},
        {"an internal wall with its solar share but no aperture",
         [](CalcProject& p) { p.r.IntPos[2] = 0; }},
        {"an internal wall whose window has no product",
         [](CalcProject& p) {
             p.r.IntPos[1] = 0;
             model::setText(p.r.FenName[1], "(нет)", model::kFenNameWidth);
             p.r.Electric = 3000;
         }},
        {"a project that gains no heat at all",
         [](CalcProject& p) {
             // Resetting the whole record leaves a project with no heat gain; only the city is
             // set, so neither the load band nor the city warns.
             p.r = brumalo::model::ProjectRecord{};
             model::setText(p.r.CityName, "Москва", model::kCityNameWidth);
         }},
        {"a default temperature beyond an internal wall, the room's at its default too",
         [](CalcProject& p) {
             // Room and every wall at 25 °C: a default temperature beyond a wall warns only when
             // the room temperature differs from it.
             p.r.IntTemp.fill(25);
             p.r.RoomTemp = 25;
         }},
        {"a default temperature beyond an external wall",
         [](CalcProject& p) { p.r.IntTemp[1] = 25; }},
        {"a default temperature beyond walls 5 and 6 of a rectangular room",
         [](CalcProject& p) { p.r.IntTemp[0] = 25; }},
        {"an internal wall with a window and no solar share",
         [](CalcProject& p) {
             p.r.IntPos[1] = 0;
             p.r.SolarPercent[1] = 0;
         }},
    };
    for (const auto& c : cases) {
        CalcProject p = sound();
        c.change(p);
        EXPECT_EQ(texts(warn(p)), "") << c.what;
    }
}

TEST(Warnings, AnUnknownCityAndTheUnitSystem) {
    CalcProject p = sound();
    model::setText(p.r.CityName, "Атлантида", model::kCityNameWidth);
    // Shown as the default climate: the name is not in the database.
    auto ws = warn(p, model::kDefaultCity);
    ASSERT_EQ(ws.size(), 1u);
    EXPECT_EQ(ws[0].kind, WarningKind::UnknownName);
    EXPECT_EQ(ws[0].target.control, "cboCityName");
    EXPECT_FALSE(ws[0].target.row);
    EXPECT_NE(ws[0].text.find("Города «Атлантида» нет в базе данных справочников: расчёт ведётся "
                              "по параметрам по умолчанию (широта 45°, 35 °C, 50 %)"),
              std::string::npos)
        << ws[0].text;
    // When the list shows the stored name itself, the database holds that city and nothing is
    // warned.
    EXPECT_TRUE(warn(p, "Атлантида").empty()); // shown as itself: the database holds it

    // In American units the default 35 °C is written as 95 °F.
    ws = warn(p, model::kDefaultCity, model::kAmerican);
    ASSERT_EQ(ws.size(), 1u);
    EXPECT_NE(ws[0].text.find("95 °F"), std::string::npos) << ws[0].text;

    p = sound();
    p.r.Electric = 20000;
    ws = warn(p, "Москва", model::kAmerican);
    ASSERT_EQ(ws.size(), 1u);
    // The band of 30 to 300 W/m² reads 9.5 to 95.1 BTU/(h·sq.ft), since 100 W/m² is 31.7075
    // BTU/(h·sq.ft).
    EXPECT_NE(ws[0].text.find("9.5 BTU/(h·sq.ft) – 95.1 BTU/(h·sq.ft)"), std::string::npos)
        << ws[0].text;
    EXPECT_NE(ws[0].text.find("sq.ft на тонну холода"), std::string::npos);
}

TEST(Warnings, TheDefaultClimateIsWarnedOfOnceAsMissingData) {
    CalcProject p = sound();
    model::setText(p.r.CityName, model::kDefaultCity, model::kCityNameWidth);
    for (const std::int16_t units : {model::kInternational, model::kAmerican}) {
        // With the default city both stored and shown, one DefaultClimate warning appears in each
        // unit system, pointing at the city list with no index and no row.
        const auto ws = warn(p, model::kDefaultCity, units);
        ASSERT_EQ(ws.size(), 1u) << texts(ws);
        EXPECT_EQ(ws[0].kind, WarningKind::DefaultClimate);
        EXPECT_EQ(ws[0].target.control, "cboCityName");
        EXPECT_EQ(ws[0].target.index, -1);
        EXPECT_FALSE(ws[0].target.row);
        const char* words = units == model::kAmerican
                                ? "Город не выбран: расчёт ведётся по параметрам по умолчанию "
                                  "(широта 45°, 95 °F, 50 %)"
                                : "Город не выбран: расчёт ведётся по параметрам по умолчанию "
                                  "(широта 45°, 35 °C, 50 %)";
        EXPECT_NE(ws[0].text.find(words), std::string::npos) << ws[0].text;
    }
    // A real city warns of nothing; a stored name the database lacks gets
    // only its own warning, not this one as well.
    EXPECT_TRUE(warn(sound()).empty());
    p = sound();
    model::setText(p.r.CityName, "Атлантида", model::kCityNameWidth);
    // A stored name the database lacks, shown as the default city, gives only the UnknownName
    // warning and not DefaultClimate on top of it.
    const auto ws = warn(p, model::kDefaultCity);
    ASSERT_EQ(ws.size(), 1u) << texts(ws);
    EXPECT_EQ(ws[0].kind, WarningKind::UnknownName);
}

TEST(Warnings, NeitherAFailedRunNorBrokenFiguresThrow) {
    CalcProject p = sound();
    p.r.RoomLayout = 1;
    // An L-shaped room with one wall at INT32_MAX and another at −5 mm makes the calculation fail.
    p.r.WallLength = {0, INT32_MAX, 4000, -5, 1000}; // the areas overflow
    ResultTable t;
    const CalcInput in = p.input();
    ASSERT_TRUE(RunCalculation(in, t));
    std::vector<InputWarning> ws;
    // Without figures (nullptr) inputWarnings must not throw and must give no load per floor area
    // warning.
    EXPECT_NO_THROW(ws = inputWarnings(in, model::kDefaultCity, nullptr));
    for (const auto& w : ws)
        EXPECT_NE(w.kind, WarningKind::SpecificLoad);
}

TEST(Warnings, DamagedProjectsNeverThrow) {
    std::mt19937 gen(77);
    for (int round = 0; round < 200; ++round) {
        CalcProject p;
        p.r = test::randomRecord(gen, round % 2 == 0);
        ResultTable t;
        LoadFigures figures;
        const CalcInput in = p.input();
        // Figures are passed on only when the run succeeded, as a failed run leaves none to trust.
        const bool failed = RunCalculation(in, t, nullptr, &figures).has_value();
        EXPECT_NO_THROW((void)inputWarnings(in, "Где-то", failed ? nullptr : &figures)) << round;
    }
}

// A wall of negative length (a damaged file) has a negative area, "smaller"
// than no aperture at all: the warning is given without an aperture to
// lead to, never for an aperture row that does not exist.
TEST(Warnings, ANegativeWallAreaLeadsToNoAperture) {
    CalcProject p = sound();
    p.r.WallLength[1] = -5000;
    // Wall 1 at −5000 mm has a negative area, so the warning for it carries index 0 and no row.
    const std::vector<InputWarning> ws = inputWarnings(p.input(), model::kDefaultCity, nullptr);
    bool found = false;
    for (const InputWarning& w : ws)
        if (w.kind == WarningKind::ApertureLargerThanEnclosure && w.target.index == 0) {
            found = true;
            EXPECT_FALSE(w.target.row.has_value());
        }
    EXPECT_TRUE(found);
}
