#include "calc/moist_air.h"

#include "calc/checked.h"

#include <cmath>

namespace brumalo::calc {

namespace {
constexpr double kAtmosphere = 101325; // standard atmospheric pressure, Pa
constexpr double kGravity = 9.80665;   // Pa per kgf/m²
constexpr double kGasConstant = 29.27; // dry air, kgf·m/(kg·K)
constexpr int kAbsoluteZero = 273;     // offset to kelvin, as the method uses it
constexpr double kVapourTerm = 0.0129; // vapour correction coefficient
constexpr double kMolarRatio = 622;    // vapour/dry air molar mass ratio, g/kg
constexpr double kKcalToKj = 4.1868;   // kJ per kcal
constexpr double kCpAir = 0.24;        // heat capacity of dry air, kcal/(kg·K)
constexpr double kLatentHeat = 595;    // latent heat of vaporisation, kcal/kg
constexpr double kCpVapour = 0.47;     // heat capacity of vapour, kcal/(kg·K)
} // namespace

double SaturationPressure(double t) {
    if (t <= 0) {
        const double x =
            11.53 * logOf(t + 140, "давление насыщения над льдом") / std::log(10.0) - 23.9591;
        return finite(100 * std::pow(10.0, x), "давление насыщения");
    }
    return finite(std::exp(23.7 - divide(4110, t + 238, "давление насыщения")),
                  "давление насыщения");
}

double MoistAirDensity(double t, double phi, MoistAirDetail* detail) {
    const double ps = SaturationPressure(t);
    const double absolute = t + kAbsoluteZero;
    const double dry = divide(kAtmosphere / kGravity, absolute * kGasConstant, "плотность воздуха");
    const double vapour =
        divide(ps / kGravity * 0.01 * phi * kVapourTerm, absolute, "плотность воздуха");
    if (detail) {
        detail->ps = ps;
        detail->dry = dry;
        detail->vapour = vapour;
    }
    return finite(dry - vapour, "плотность воздуха");
}

double MoistAirEnthalpy(double t, double phi, MoistAirDetail* detail) {
    const double ps = SaturationPressure(t);
    const double pv = 0.01 * phi * ps;
    const double d = divide(kMolarRatio * pv, kAtmosphere - pv, "влагосодержание воздуха");
    if (detail) {
        detail->ps = ps;
        detail->pv = pv;
        detail->d = d;
    }
    return finite(kKcalToKj * (kCpAir * t + 0.001 * d * (kLatentHeat + kCpVapour * t)),
                  "энтальпия воздуха");
}

} // namespace brumalo::calc
