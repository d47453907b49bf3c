// Enclosure, aperture, ventilation and service gains: the worked examples
// and the clamping rules.
#include "calc/aperture.h"
#include "calc/enclosure.h"
#include "calc/service_gains.h"
#include "calc/ventilation.h"
#include "calc_fixture.h"
#include "model/errors.h"

#include <gtest/gtest.h>

using namespace brumalo;
using namespace brumalo::calc;

namespace {

// The worked enclosure example: wall 1 facing south, dark external surface.
CalcProject southWall() {
    CalcProject p = CalcProject::room6x4();
    p.r.WallOrient = 2; // "Юг"
    p.r.IntPos[1] = 3;  // "Внешнее (тёмное)"
    return p;
}

// The worked aperture example: 2 × (1500 × 1200 mm), U 2.8, SHGC 0.6 on wall 1
// facing west, the wall external.
CalcProject westWindow() {
    CalcProject p = CalcProject::room6x4();
    p.r.WallOrient = 3; // "Запад"
    p.r.IntPos[1] = 2;  // "Внешнее (среднее)"
    model::setText(p.r.FenName[1], "Стеклопакет", model::kFenNameWidth);
    p.r.ApertHeight[1] = 1500;
    p.r.ApertWidth[1] = 1200;
    p.r.FenNumber[1] = 2;
    p.c.fen[1] = {2.8, 0.6};
    return p;
}

struct Gain {
    double total, solar;
};
Gain enclosure(const CalcProject& p, int i) {
    Gain g{};
    g.total = EnclosureHeatGain(p.input(), i, g.solar);
    return g;
}
Gain aperture(const CalcProject& p, int b) {
    Gain g{};
    g.total = ApertureHeatGain(p.input(), b, g.solar);
    return g;
}

} // namespace

TEST(Enclosure, WorkedExampleSouthWall) {
    const Gain g = enclosure(southWall(), 1);
    EXPECT_NEAR(g.total, 1667.3625, 1e-9);
    EXPECT_NEAR(g.solar, 677.3625, 1e-9);
}

TEST(Enclosure, ComponentsAreClampedSeparately) {
    CalcProject p = southWall();
    p.r.RoomTemp = 40; // cooler outside: no conduction, the sun still counts
    Gain g = enclosure(p, 1);
    EXPECT_NEAR(g.total, 677.3625, 1e-9);
    EXPECT_NEAR(g.solar, 677.3625, 1e-9);

    p = southWall();
    p.c.city.GeoLat = 1; // negative irradiance on the south wall never reduces conduction
    g = enclosure(p, 1);
    EXPECT_NEAR(g.total, 990, 1e-9);
    EXPECT_EQ(g.solar, 0);

    p = CalcProject::room6x4();
    p.r.IntTemp[2] = 18; // internal, cooler neighbour: nothing at all
    g = enclosure(p, 2);
    EXPECT_EQ(g.total, 0);
    EXPECT_EQ(g.solar, 0);
}

TEST(Enclosure, AperturesTakeTheirAreaButNeverMoreThanTheWall) {
    CalcProject p = southWall();
    model::setText(p.r.FenName[1], "Витраж", model::kFenNameWidth);
    p.r.ApertHeight[1] = 3000;
    p.r.ApertWidth[1] = 7000; // larger than the 6 m × 3 m wall
    EXPECT_DOUBLE_EQ(ApertureAreaOn(p.input(), 1), 21.0);
    Gain g = enclosure(p, 1);
    EXPECT_EQ(g.total, 0);
    EXPECT_EQ(g.solar, 0);

    p.r.ApertWidth[1] = 2000; // 6 m² of 18 m²: two thirds remain
    EXPECT_NEAR(enclosure(p, 1).total, 1667.3625 * 2 / 3, 1e-9);

    model::setText(p.r.FenName[1], "(нет)", model::kFenNameWidth); // no product: no area
    EXPECT_EQ(ApertureAreaOn(p.input(), 1), 0);
    EXPECT_NEAR(enclosure(p, 1).total, 1667.3625, 1e-9);

    CalcProject shown = southWall(); // a name shown as "(нет)" takes no area either
    model::setText(shown.r.FenName[1], "Снятый с производства", model::kFenNameWidth);
    shown.r.ApertWidth[1] = 2000;
    shown.r.ApertHeight[1] = 3000;
    calc::CalcInput in = shown.input();
    in.fenShown[1] = "(нет)";
    EXPECT_EQ(ApertureAreaOn(in, 1), 0);
}

TEST(Enclosure, AnAperturesPlaceIsTheOneItsListTextNames) {
    // Every stored position, in range or not (a damaged file): the place its
    // text names ("Стена 1".."Стена 6" walls 1..6, "Потолок" 0), or none.
    const struct {
        std::int32_t position;
        const char* text;
        int place;
    } cases[] = {{-1, "", -1},      {0, "Стена 1", 1}, {1, "Стена 2", 2}, {2, "Стена 3", 3},
                 {3, "Стена 4", 4}, {4, "Стена 5", 5}, {5, "Стена 6", 6}, {6, "Потолок", 0},
                 {7, "", -1},       {1000, "", -1}};
    CalcProject p = CalcProject::room6x4();
    for (const auto& c : cases) {
        p.r.InstPlace[3] = c.position;
        const CalcInput in = p.input();
        EXPECT_EQ(in.placeText(3), c.text) << c.position;
        EXPECT_EQ(placeOfAperture(in, 3), c.place) << c.position;
    }
}

TEST(Enclosure, CeilingFloorAndAttic) {
    CalcProject p = CalcProject::room6x4();
    p.r.IntPos[5] = 4; // attic, 35 − 0.5·45 = 12.5 K excess; no colour factor
    p.r.SolarPercent[5] = 100;
    // U = 1 / (0.05 + 0.09 + 0.11) = 4; conduction 4 × 24 × 11 = 1056; sun 4 × 24 × 12.5 = 1200
    Gain g = enclosure(p, 5);
    EXPECT_NEAR(g.solar, 1200, 1e-9);
    EXPECT_NEAR(g.total, 2256, 1e-9);
    p.c.city.GeoLat = -45;
    EXPECT_NEAR(enclosure(p, 5).solar, 1200, 1e-9);

    p.r.RoomConstr = 0; // "Лёгкая"
    p.r.IntPos[6] = 2;  // floor on the ground: R_mass 0.32, no R_ext
    p.r.GroundTemp = 30;
    g = enclosure(p, 6);
    EXPECT_NEAR(g.total, 1 / (0.32 + 0.11) * 24 * 6, 1e-9);
    EXPECT_EQ(g.solar, 0);
    p.r.IntPos[1] = 1; // any other enclosure of a light room: 0.00003
    EXPECT_NEAR(enclosure(p, 1).total - enclosure(p, 1).solar,
                1 / (0.00003 + 0.04 + 0.11) * 18 * 11, 1e-9);
}

TEST(Enclosure, InsulationAddsItsResistance) {
    CalcProject p = southWall();
    model::setText(p.r.IsolName[1], "Минвата", model::kIsolNameWidth);
    p.r.IsolCount[1] = 2;
    p.c.isol[1] = {50, 0.04}; // 2 × 0.05 / 0.04 = 2.5 m²·K/W
    const double u = 1 / (2.5 + 0.05 + 0.04 + 0.11);
    EXPECT_NEAR(enclosure(p, 1).total - enclosure(p, 1).solar, u * 18 * 11, 1e-9);

    // A name its table does not hold is shown, and calculated, as "(нет)".
    p.c.isol[1] = {};
    calc::CalcInput in = p.input();
    in.isolShown[1] = "(нет)";
    double solar = 0;
    EXPECT_NEAR(EnclosureHeatGain(in, 1, solar), 1667.3625, 1e-9);
    // Calculated from the raw name it would divide by a zero conductivity.
    EXPECT_THROW((void)enclosure(p, 1), CalcError);
}

TEST(Enclosure, LShapedInnerWallsAndCorner) {
    CalcProject p = CalcProject::room6x4();
    p.r.RoomLayout = 1;
    p.r.WallLength = {0, 6000, 4000, 2500, 1500};
    p.r.WallOrient = 0; // wall 5 faces south, wall 6 west
    p.r.IntPos[0] = 2;  // "Внешнее (среднее)"
    const Gain g = enclosure(p, 0);
    // areas 3.5 × 3 = 10.5 and 2.5 × 3 = 7.5; U = 5
    EXPECT_NEAR(g.solar, (7.5 * 558 + 10.5 * 334.5) * 5 * 0.75 * 0.04 * 0.5, 1e-9);
    EXPECT_NEAR(g.total - g.solar, 5 * 18 * 11, 1e-9);
    p.r.IntPos[5] = 1;
    p.r.SolarPercent[5] = 0;
    EXPECT_NEAR(enclosure(p, 5).total, 5 * (24 - 3.5 * 2.5) * 11, 1e-9);
    EXPECT_NEAR(roomVolume(p.input()), 72 - 3.5 * 3 * 2.5, 1e-12);

    // In the rectangular plan walls 5 and 6 have no area, whatever stands on them.
    p.r.RoomLayout = 0;
    p.r.WallLength = {0, 6000, 4000, 6000, 4000};
    model::setText(p.r.FenName[2], "Окно", model::kFenNameWidth);
    p.r.InstPlace[2] = 4; // "Стена 5"
    p.r.ApertHeight[2] = p.r.ApertWidth[2] = 1000;
    EXPECT_EQ(enclosure(p, 0).total, 0);
    EXPECT_EQ(aperture(p, 2).total, 0);
}

TEST(Aperture, WorkedExampleWestWindowAndShading) {
    CalcProject p = westWindow();
    Gain g = aperture(p, 1);
    EXPECT_NEAR(g.total, 1316.16, 1e-9);
    EXPECT_NEAR(g.solar, 1205.28, 1e-9);

    p.r.ExtShade[1] = 1; // "Сплошная тень", 25 % shaded
    p.r.ShadePercent[1] = 25;
    EXPECT_NEAR(aperture(p, 1).solar, 903.96, 1e-9);

    p = westWindow();
    p.r.IntShade[1] = 3; // "Гардины (светлая ткань)"
    EXPECT_NEAR(aperture(p, 1).solar, 1205.28 * 0.4, 1e-9);

    const struct {
        int ext, in;
        double factor;
    } shades[] = {{2, 0, 0.15}, {3, 0, 0.2}, {4, 0, 0.1}, {5, 0, 0.15}, {6, 0, 0.15},
                  {7, 0, 0.2},  {0, 1, 0.6}, {0, 2, 0.7}, {0, 4, 0.8},  {7, 2, 0.14}};
    for (const auto& s : shades) {
        p = westWindow();
        p.r.ExtShade[1] = static_cast<std::int16_t>(s.ext);
        p.r.IntShade[1] = static_cast<std::int16_t>(s.in);
        EXPECT_NEAR(aperture(p, 1).solar, 1205.28 * s.factor, 1e-9) << s.ext << "/" << s.in;
    }
}

TEST(Aperture, HostEnclosureDecides) {
    CalcProject p = westWindow();
    p.r.IntPos[1] = 0; // internal wall: no sun, its own neighbour's temperature
    p.r.IntTemp[1] = 30;
    Gain g = aperture(p, 1);
    EXPECT_EQ(g.solar, 0);
    EXPECT_NEAR(g.total, 3.6 * 2.8 * 6, 1e-9);

    p = westWindow();
    p.r.RoomTemp = 36; // warmer room: no conduction, the sun remains
    g = aperture(p, 1);
    EXPECT_NEAR(g.total, 1205.28, 1e-9);

    p = westWindow();
    model::setText(p.r.FenName[1], "(нет)", model::kFenNameWidth);
    g = aperture(p, 1);
    EXPECT_EQ(g.total, 0);
    EXPECT_EQ(g.solar, 0);

    p = westWindow(); // wall 5 of an L-shaped room faces as wall 3 (east here)
    p.r.RoomLayout = 1;
    p.r.InstPlace[1] = 4;
    p.r.IntPos[0] = 1;
    p.r.SolarPercent[0] = 50;
    EXPECT_NEAR(aperture(p, 1).solar, 0.5 * 465 * 3.6 * 0.6, 1e-9);

    p = westWindow(); // a roof light under an attic gets the full zenith sun
    p.r.InstPlace[1] = 6;
    p.r.IntPos[5] = 4;
    EXPECT_NEAR(aperture(p, 1).solar, 640 * 3.6 * 0.6, 1e-9);
}

TEST(Ventilation, WorkedExamples) {
    CalcProject p = CalcProject::room6x4();
    p.r.VentRate = 2;
    p.r.RoomAmb = 1; // mechanical, supply 35 °C / 50 %
    p.r.VentTemp = 35;
    p.r.VentHum = 50;
    EXPECT_NEAR(VentilationHeatGain(p.input()), 1564.9, 0.05);

    p.r.SanNormFlag = 1; // 20 people × 60 m³/h = 1200 m³/h > 144 m³/h
    p.r.People = 20;
    p.r.SanNorm = 60;
    EXPECT_NEAR(VentilationHeatGain(p.input()), 13041, 0.5);

    p.r.MiscDetFlag = 0; // the sanitary minimum needs the detailed gains
    EXPECT_NEAR(VentilationHeatGain(p.input()), 1564.9, 0.05);

    p.r.VentTemp = 18; // cooler, drier supply: no negative gain
    EXPECT_EQ(VentilationHeatGain(p.input()), 0);
    p.r.VentTemp = 35;
    p.r.VentRate = 0;
    EXPECT_EQ(VentilationHeatGain(p.input()), 0);

    p.r.VentRate = 2; // natural: outdoor design air
    p.r.RoomAmb = 0;
    EXPECT_NEAR(VentilationHeatGain(p.input()), 1564.9, 0.05);
}

TEST(ServiceGains, DetailedMode) {
    CalcProject p = CalcProject::room6x4();
    p.r.Cracks = 2; // "Средняя воздухопроницаемость ограждений"
    p.r.People = 10;
    p.r.Activity = 1; // "Умеренный"
    p.r.Electric = 500;
    p.r.Nonelectric = 3600;
    ResultTable t;
    t.value(Row::Service) = "old";
    double amb = 100, internal = 0;
    const double q = ServiceHeatGains(p.input(), amb, internal, 0, t);
    const double inf = amb - 100;
    EXPECT_NEAR(inf, 309.1, 0.05);
    EXPECT_NEAR(internal, 1320 + 500 + 1000, 1e-9);
    EXPECT_NEAR(q, inf + internal, 1e-9);
    EXPECT_EQ(t.value(Row::Service), "");
    EXPECT_EQ(t.value(Row::People), "1320.0");
    EXPECT_EQ(t.value(Row::Appliances), "500.0");
    EXPECT_EQ(t.value(Row::MiscSources), "1000.0");

    p.r.Cracks = 0;
    amb = 0;
    (void)ServiceHeatGains(p.input(), amb, internal, 0, t);
    EXPECT_EQ(amb, 0);
    EXPECT_EQ(t.value(Row::Infiltration), "0.0");
}

TEST(ServiceGains, HeatOfPeopleByActivityAndTemperature) {
    const struct {
        int activity, t;
        double perPerson;
    } cases[] = {{1, 24, 132}, {1, 20, 136},   {1, 30, 130}, {1, 22, 132},
                 {1, 28, 132}, {2, 21, 251.5}, {2, 22, 248}, {2, 29, 247},
                 {0, 10, 126}, {0, 25, 102},   {0, 40, 90}};
    for (const auto& c : cases) {
        CalcProject p = CalcProject::room6x4();
        p.r.People = 10;
        p.r.Activity = static_cast<std::int16_t>(c.activity);
        p.r.RoomTemp = c.t;
        ResultTable t;
        double amb = 0, internal = 0;
        (void)ServiceHeatGains(p.input(), amb, internal, 0, t);
        EXPECT_NEAR(internal, 10 * c.perPerson, 1e-9) << c.activity << " at " << c.t;
    }
}

TEST(ServiceGains, PercentageMode) {
    CalcProject p = CalcProject::room6x4();
    p.r.MiscDetFlag = 0;
    p.r.MiscGains = 10;
    p.r.Cracks = 1;
    ResultTable t;
    t.value(Row::Infiltration) = t.value(Row::People) = t.value(Row::Appliances) =
        t.value(Row::MiscSources) = "x";
    double amb = 7, internal = 0;
    EXPECT_NEAR(ServiceHeatGains(p.input(), amb, internal, 5000, t), 500, 1e-9);
    EXPECT_EQ(amb, 7); // no infiltration in this mode
    EXPECT_EQ(internal, 500);
    EXPECT_EQ(t.value(Row::Service), "500.0");
    for (Row row : {Row::Infiltration, Row::People, Row::Appliances, Row::MiscSources})
        EXPECT_EQ(t.value(row), "");
}
