#pragma once
// Heat gains through the opaque enclosures (walls, ceiling, floor): by
// temperature difference and by the sun heating the outer surface, each
// clamped at 0 separately, with the apertures' area taken off the wall.

#include "calc/calc_input.h"
#include "model/lists.h"
#include "model/project_record.h"

namespace brumalo::calc {

class Trail;

// The place of aperture b (1..8) from the position of its place text in
// the list: "Потолок" 0, "Стена 1".."Стена 6" 1..6, a position outside the
// list (a damaged file) -1.
[[nodiscard]] inline int placeOfAperture(const CalcInput& in, int b) {
    return lists::wallOfPlace(in.record.InstPlace[static_cast<std::size_t>(b)]);
}

// Whether aperture b (1..8) takes its area from a place (0 = ceiling, 1..6 =
// walls 1..6): it has a product and stands there.
[[nodiscard]] inline bool apertureTakesArea(const CalcInput& in, int b, int place) {
    return in.fenShown[static_cast<std::size_t>(b)] != model::kNone &&
           placeOfAperture(in, b) == place;
}

// Total area of the apertures on a place, m²: 0 = ceiling, 1..6 = walls 1..6;
// apertures without a product ("(нет)") take no area; another place gives 0.
[[nodiscard]] double ApertureAreaOn(const CalcInput& in, int place);

// Gross area of a place before its apertures are taken off, m²: 0 = the
// ceiling (and the floor: the plan, less the missing corner of an L-shaped
// room), 1..4 = walls 1..4 (length × height), 5 and 6 = the inner walls of an
// L-shaped room; another place gives 0.
[[nodiscard]] double grossArea(const CalcInput& in, int place);

// How enclosure i (0 = walls 5 and 6, 1..4 walls, 5 ceiling, 6 floor) passes
// heat: the resistances of its insulation (layers × thickness ÷
// conductivity), of the room's construction and of its outer surface (by what
// lies beyond it), m²·°C/W; its heat transfer coefficient u = 1 ÷ (their sum
// + 0.11 inside), W/(m²·°C); and the temperature beyond it, °C. Throws
// CalcError on an arithmetic failure (an insulation without conductivity).
struct EnclosureTransfer {
    double rIsol = 0;
    double rMass = 0;
    double rExt = 0;
    double u = 0;
    std::int32_t tOut = 0;
};
[[nodiscard]] EnclosureTransfer enclosureTransfer(const CalcInput& in, int i);

// Gain of enclosure i (0 = walls 5 and 6, 1..4 walls, 5 ceiling, 6 floor), W.
// Returns conduction + solar; `solarGain` receives the solar part. With a
// trail, records how it came about. Throws CalcError on an arithmetic failure.
[[nodiscard]] double EnclosureHeatGain(const CalcInput& in, int i, double& solarGain,
                                       Trail* trail = nullptr);

// Room volume, m³, with the missing corner of an L-shaped room taken off.
[[nodiscard]] double roomVolume(const CalcInput& in);

} // namespace brumalo::calc
