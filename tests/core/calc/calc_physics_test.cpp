// Moist air and solar irradiance against their reference values.
#include "calc/moist_air.h"
#include "calc/solar.h"
#include "model/errors.h"
#include "model/lists.h"

#include <array>

#include <gtest/gtest.h>

using namespace brumalo;
using namespace brumalo::calc;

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
    EXPECT_NEAR(MoistAirDensity(20, 0), 101325 / 9.80665 / (293 * 29.27), 1e-12);
}

TEST(MoistAir, OutOfDomainTemperaturesFailClearly) {
    EXPECT_THROW((void)SaturationPressure(-140), CalcError);
    EXPECT_THROW((void)MoistAirDensity(-273, 50), CalcError);
    EXPECT_THROW((void)MoistAirEnthalpy(-1000, 50), CalcError);
    EXPECT_NO_THROW((void)SaturationPressure(-139));
}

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
    EXPECT_THROW((void)SolarIrradiance("Север", INT32_MIN), CalcError);
}

TEST(Lists, WallsTurnClockwiseFromWallOne) {
    using brumalo::lists::wallOrientations;
    const struct {
        const char* wall1;
        std::array<const char*, 5> walls2to6;
    } cases[] = {
        {"Север", {"Восток", "Юг", "Запад", "Юг", "Запад"}},
        {"Запад", {"Север", "Восток", "Юг", "Восток", "Юг"}},
        {"Северо-Восток", {"Юго-Восток", "Юго-Запад", "Северо-Запад", "Юго-Запад", "Северо-Запад"}},
        {"Северо-Запад", {"Северо-Восток", "Юго-Восток", "Юго-Запад", "Юго-Восток", "Юго-Запад"}},
    };
    for (const auto& c : cases) {
        const auto out = wallOrientations(c.wall1);
        for (int w = 2; w <= 6; ++w)
            EXPECT_EQ(out[static_cast<std::size_t>(w)],
                      c.walls2to6[static_cast<std::size_t>(w - 2)])
                << c.wall1 << ", wall " << w;
    }
    EXPECT_EQ(wallOrientations("Зенит")[2], "");
}
