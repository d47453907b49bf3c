#pragma once
// Design solar irradiance on a surface by its orientation and the latitude.

#include <cstdint>
#include <string_view>

namespace brumalo::calc {

// Irradiance in W/m² on a surface facing `orientation` (one of the eight
// compass texts of the orientation list, or "Зенит" for a horizontal surface)
// at latitude `latitude` (whole degrees, south negative). Any other text
// gives 0. South and north can be negative at low latitudes: callers clamp
// their products, not this value.
[[nodiscard]] double SolarIrradiance(std::string_view orientation, std::int32_t latitude);

} // namespace brumalo::calc
