#pragma once
// Heat brought in by the ventilation air: the air mass exchanged per hour
// times the enthalpy difference between the incoming and the room air.

#include "calc/calc_input.h"

namespace brumalo::calc {

// Ventilation gain, W, never negative. Throws CalcError on an arithmetic failure.
[[nodiscard]] double VentilationHeatGain(const CalcInput& in);

} // namespace brumalo::calc
