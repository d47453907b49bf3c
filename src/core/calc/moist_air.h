#pragma once
// Properties of moist air at standard atmospheric pressure (101325 Pa), as
// the ventilation and infiltration gains need them. Temperatures in °C,
// relative humidity in % (0..100). Pure functions; an arithmetic failure
// (t ≤ −140 °C, t = −273 °C) throws CalcError.

namespace brumalo::calc {

// The intermediate figures of a property, for the audit trail.
struct MoistAirDetail {
    double ps = 0;     // saturation pressure, Pa
    double pv = 0;     // partial pressure of the vapour, Pa (enthalpy)
    double d = 0;      // moisture content, g/kg dry air (enthalpy)
    double dry = 0;    // dry-air term of the density, kg/m³
    double vapour = 0; // vapour correction of the density, kg/m³
};

// Saturation pressure of water vapour, Pa: over ice for t ≤ 0, over water
// above (the two branches do not meet at 0 °C).
[[nodiscard]] double SaturationPressure(double t);

// Density of moist air, kg/m³.
[[nodiscard]] double MoistAirDensity(double t, double phi, MoistAirDetail* detail = nullptr);

// Specific enthalpy of moist air, kJ per kg of dry air.
[[nodiscard]] double MoistAirEnthalpy(double t, double phi, MoistAirDetail* detail = nullptr);

} // namespace brumalo::calc
