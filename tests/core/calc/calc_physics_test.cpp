// Moist air and solar irradiance against their reference values.
#include "calc/moist_air.h"
#include "calc/solar.h"
#include "model/errors.h"
#include "model/lists.h"

#include <array>

#include <gtest/gtest.h>

using namespace brumalo;
using namespace brumalo::calc;

// At exactly 0 °C the lower branch gives 610.60 Pa, while any temperature above 0 takes the water
// branch, as the check after the loop shows.
TEST(MoistAir, SaturationPressureReferenceValues) {
    const struct {
        double t, pa;
    } cases[] = {{-20, 103.24}, {-10, 259.82}, {0, 610.60},
                 {1, 667.37},   {20, 2367.92}, {35, 5681.98}};
    for (const auto& c : cases)
        EXPECT_NEAR(SaturationPressure(c.t), c.pa, 0.005) << c.t;
    // The two branches do not meet at 0 °C: the water branch starts at
    // exp(23.7 − 4110 / 238) ≈ 620.85 Pa.
    EXPECT_NEAR(SaturationPressure(1e-9), 620.85, 0.01);
}

// Density and enthalpy are checked together at five states, from −10 °C and 80 % up to 35 °C and
// 50 %, with tolerances of 5e-6 and 5e-4.
TEST(MoistAir, DensityAndEnthalpyReferenceValues) {
    const struct {
        double t, phi, rho, h;
    } cases[] = {{20, 50, 1.19946, 38.706},
                 {24, 50, 1.18186, 48.000},
                 {35, 50, 1.13397, 81.103},
                 {0, 100, 1.29009, 9.394},
                 {-10, 80, 1.34116, -6.888}};
    for (const auto& c : cases) {
        EXPECT_NEAR(MoistAirDensity(c.t, c.phi), c.rho, 5e-6) << c.t;
        EXPECT_NEAR(MoistAirEnthalpy(c.t, c.phi), c.h, 5e-4) << c.t;
    }
    // Dry air: no vapour correction, enthalpy of dry air only.
    EXPECT_NEAR(MoistAirEnthalpy(-5, 0), 4.1868 * 0.24 * -5, 1e-12);
    // With phi = 0 the density reduces to 101325 / 9.80665 divided by 29.27 · T, and T is 20 + 273
    // = 293, not 273.15.
    EXPECT_NEAR(MoistAirDensity(20, 0), 101325 / 9.80665 / (293 * 29.27), 1e-12);
}

// Each function throws CalcError below its domain instead of returning a number. −139 °C still
// gives a saturation pressure and −140 °C does not, so the lower limit lies between the two.
TEST(MoistAir, OutOfDomainTemperaturesFailClearly) {
    EXPECT_THROW((void)SaturationPressure(-140), CalcError);
    EXPECT_THROW((void)MoistAirDensity(-273, 50), CalcError);
    EXPECT_THROW((void)MoistAirEnthalpy(-1000, 50), CalcError);
    EXPECT_NO_THROW((void)SaturationPressure(-139));
}

// The south wall's value is not clamped here: it is negative at latitudes 1 and 20. The southern
// hemisphere mirrors the northern one, so "Север" at −45 equals "Юг" at 45, and each diagonal
// trades places with its north–south twin (ЮВ at 21 and СВ at −45 both give 419). Empty,
// lower-case or unknown names give 0.
TEST(Solar, IrradianceByOrientationAndLatitude) {
    const struct {
        const char* orientation;
        int lat;
        double w;
    } cases[] = {
        {"Юг", 0, 0},
        {"Юг", 1, -359.82},
        {"Юг", 20, -3.0},
        {"Юг", 30, 150.0},
        {"Юг", 40, 279.0},
        {"Юг", 45, 334.5},
        {"Юг", 50, 384.0},
        {"Юг", 60, 465.0},
        {"Юг", -45, 0},
        {"Север", -45, 334.5},
        {"Север", 45, 0},
        {"Север", 0, 0},
        {"Юго-Восток", 20, 0},
        {"Юго-Восток", -20, 0},
        {"Юго-Восток", 21, 419},
        {"Юго-Восток", -21, 244},
        {"Юго-Запад", 45, 477},
        {"Юго-Запад", -45, 267},
        {"Северо-Восток", 45, 244},
        {"Северо-Восток", -45, 419},
        {"Северо-Запад", 45, 267},
        {"Северо-Запад", -45, 477},
        {"Зенит", -80, 640},
        {"Восток", 0, 465},
        {"Запад", 70, 558},
        {"", 45, 0},
        {"север", 45, 0},
        {"Stena", -45, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SolarIrradiance(c.orientation, c.lat), c.w, 1e-9)
            << c.orientation << " " << c.lat;
    // The most negative 32-bit latitude throws rather than being negated or mirrored.
    EXPECT_THROW((void)SolarIrradiance("Север", INT32_MIN), CalcError);
}

// Wall 2 faces 90° clockwise of wall 1, and walls 3 and 4 follow. Walls 5 and 6 repeat the
// directions of walls 3 and 4. compassDegrees gives wall 1's bearing.
TEST(Lists, WallsTurnClockwiseFromWallOne) {
    using namespace brumalo::lists;
    // Wall 1's orientation, then walls 1..6 as full texts and as compass signs.
    const struct {
        const char* wall1;
        std::array<const char*, 6> walls;
        std::array<const char*, 6> signs;
        int degrees; // wall 1, clockwise from north
    } cases[] = {
        {"Север",
         {"Север", "Восток", "Юг", "Запад", "Юг", "Запад"},
         {"С", "В", "Ю", "З", "Ю", "З"},
         0},
        {"Запад",
         {"Запад", "Север", "Восток", "Юг", "Восток", "Юг"},
         {"З", "С", "В", "Ю", "В", "Ю"},
         270},
        {"Юг",
         {"Юг", "Запад", "Север", "Восток", "Север", "Восток"},
         {"Ю", "З", "С", "В", "С", "В"},
         180},
        {"Северо-Восток",
         {"Северо-Восток", "Юго-Восток", "Юго-Запад", "Северо-Запад", "Юго-Запад", "Северо-Запад"},
         {"СВ", "ЮВ", "ЮЗ", "СЗ", "ЮЗ", "СЗ"},
         45},
        {"Северо-Запад",
         {"Северо-Запад", "Северо-Восток", "Юго-Восток", "Юго-Запад", "Юго-Восток", "Юго-Запад"},
         {"СЗ", "СВ", "ЮВ", "ЮЗ", "ЮВ", "ЮЗ"},
         315},
    };
    for (const auto& c : cases) {
        // wallOrientations returns an array indexed by wall number, and only indices 2 to 6 are
        // compared with the single-wall lookups.
        const auto out = wallOrientations(c.wall1);
        for (int w = 1; w <= 6; ++w) {
            const auto k = static_cast<std::size_t>(w - 1);
            EXPECT_EQ(wallOrientation(c.wall1, w), c.walls[k]) << c.wall1 << ", wall " << w;
            EXPECT_EQ(compassSign(wallOrientation(c.wall1, w)), c.signs[k])
                << c.wall1 << ", wall " << w;
            if (w >= 2) {
                EXPECT_EQ(out[static_cast<std::size_t>(w)], c.walls[k])
                    << c.wall1 << ", wall " << w;
            }
        }
        EXPECT_EQ(compassDegrees(c.wall1), c.degrees) << c.wall1;
    }
    // Nothing for a text outside the list (nothing selected, the ceiling's
    // "Зенит") or a wall that does not exist.
    for (const char* text : {"Зенит", "", "север"}) {
        // Lower-case "север" gives nothing, so orientation texts must match the list exactly.
        EXPECT_EQ(wallOrientation(text, 1), "") << text;
        EXPECT_EQ(compassSign(text), "") << text;
        EXPECT_EQ(compassDegrees(text), -1) << text;
    }
    // For a text outside the list, the array entries for other walls are empty as well.
    EXPECT_EQ(wallOrientations("Зенит")[2], "");
    // Walls outside 1 to 6 give an empty text even for a valid orientation.
    for (int wall : {0, 7, -1})
        EXPECT_EQ(wallOrientation("Север", wall), "") << wall;
}

// wallOfPlace maps stored place indices 0 to 5 to walls 1 to 6, index 6 to 0 for the ceiling, and
// anything else to −1. The aperture placement test relies on the same map.
TEST(Lists, PlaceListNamesTheWall) {
    using brumalo::lists::wallOfPlace;
    const int expected[] = {1, 2, 3, 4, 5, 6, 0}; // "Стена 1".."Стена 6", "Потолок"
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(wallOfPlace(k), expected[k]) << k;
    EXPECT_EQ(wallOfPlace(-1), -1);
    EXPECT_EQ(wallOfPlace(7), -1);
}
