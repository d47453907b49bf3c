#pragma once
// Heat gain through one aperture (window, door, roof light): conduction
// through the product and the sun through it, reduced by the shading.

#include "calc/calc_input.h"

namespace brumalo::calc {

class Trail;

// Gain of aperture b (1..8), W: conduction + solar; `solarGain` receives the
// solar part. With a trail, records how it came about. Throws CalcError on an
// arithmetic failure.
[[nodiscard]] double ApertureHeatGain(const CalcInput& in, int b, double& solarGain,
                                      Trail* trail = nullptr);

} // namespace brumalo::calc
