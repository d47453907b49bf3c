#pragma once
// Heat gains through the opaque enclosures (walls, ceiling, floor): by
// temperature difference and by the sun heating the outer surface, each
// clamped at 0 separately, with the apertures' area taken off the wall.

#include "calc/calc_input.h"

namespace brumalo::calc {

// The place index of a place text: "Потолок" 0, "Стена 1".."Стена 6" 1..6,
// any other text -1.
[[nodiscard]] int placeOfText(std::string_view text);

// Total area of the apertures on a place, m²: 0 = ceiling, 1..6 = walls 1..6;
// apertures without a product ("(нет)") take no area; another place gives 0.
[[nodiscard]] double ApertureAreaOn(const CalcInput& in, int place);

// Gain of enclosure i (0 = walls 5 and 6, 1..4 walls, 5 ceiling, 6 floor), W.
// Returns conduction + solar; `solarGain` receives the solar part.
// Throws CalcError on an arithmetic failure.
[[nodiscard]] double EnclosureHeatGain(const CalcInput& in, int i, double& solarGain);

// Room volume, m³, with the missing corner of an L-shaped room taken off.
[[nodiscard]] double roomVolume(const CalcInput& in);

} // namespace brumalo::calc
