#pragma once
// Heat gain through one aperture (window, door, roof light): conduction
// through the product and the sun through it, reduced by the shading.

#include "calc/calc_input.h"

namespace brumalo::calc {

// Gain of aperture b (1..8), W: conduction + solar; `solarGain` receives the
// solar part. Throws CalcError on an arithmetic failure.
[[nodiscard]] double ApertureHeatGain(const CalcInput& in, int b, double& solarGain);

} // namespace brumalo::calc
