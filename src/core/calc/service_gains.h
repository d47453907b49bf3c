#pragma once
// Operational ("service") heat gains: infiltration, people, electric
// appliances and miscellaneous sources in detail, or one percentage of the
// gains computed before them.

#include "calc/calc_input.h"
#include "calc/result_table.h"

namespace brumalo::calc {

class Trace;

// Service gains, W. `ambientGain` holds the ventilation gain on entry and gets
// the infiltration added; `internalGain` receives the people, appliances and
// sources (or the percentage result); `subtotal` is the sum of the enclosure,
// aperture and ventilation gains (percentage mode). Writes the five service
// cells of `table`, and with a trace the trails of its rows. Throws CalcError
// on an arithmetic failure. With `figures`, the five rows' watts go there too.
[[nodiscard]] double ServiceHeatGains(const CalcInput& in, double& ambientGain,
                                      double& internalGain, double subtotal, ResultTable& table,
                                      Trace* trace = nullptr, LoadFigures* figures = nullptr);

} // namespace brumalo::calc
