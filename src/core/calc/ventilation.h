#pragma once
// Heat brought in by the ventilation air: the air mass exchanged per hour
// times the enthalpy difference between the incoming and the room air.

#include "calc/calc_input.h"

namespace brumalo::calc {

class Trail;

// Ventilation gain, W, never negative. With a trail, records how it came
// about. Throws CalcError on an arithmetic failure.
[[nodiscard]] double VentilationHeatGain(const CalcInput& in, Trail* trail = nullptr);

} // namespace brumalo::calc
