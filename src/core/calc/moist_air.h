#pragma once
// Properties of moist air at standard atmospheric pressure (101325 Pa), as
// the ventilation and infiltration gains need them. Temperatures in °C,
// relative humidity in % (0..100). Pure functions; an arithmetic failure
// (t ≤ −140 °C, t = −273 °C) throws CalcError.

namespace brumalo::calc {

// Saturation pressure of water vapour, Pa: over ice for t ≤ 0, over water
// above (the two branches do not meet at 0 °C).
[[nodiscard]] double SaturationPressure(double t);

// Density of moist air, kg/m³.
[[nodiscard]] double MoistAirDensity(double t, double phi);

// Specific enthalpy of moist air, kJ per kg of dry air.
[[nodiscard]] double MoistAirEnthalpy(double t, double phi);

} // namespace brumalo::calc
