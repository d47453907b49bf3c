#pragma once
// The calculation run.
//
// Data flow: RunCalculation reads the record, the caches and the selection
// texts (CalcInput), evaluates the enclosures, the apertures, the ventilation
// and the service gains in that order, and writes every value as display text
// ("0.0", W or BTU/h) into the result table; then the safety margin and the
// shares, which are computed from the texts as displayed. Nothing is kept
// between runs.

#include "calc/calc_input.h"
#include "calc/result_table.h"

#include <optional>
#include <string>

namespace brumalo::calc {

class Trace;

// Runs the calculation into `table`. On an arithmetic failure the run ends
// where it occurred: the cells written so far keep their new texts, the others
// their old ones, and the failure's description is returned. With a trace,
// the same run also records the audit trail of every row (trace.h); without
// one it does no work for it. With `figures`, every value written into the
// table is also kept there as a number in watts.
[[nodiscard]] std::optional<std::string> RunCalculation(const CalcInput& in, ResultTable& table,
                                                        Trace* trace = nullptr,
                                                        LoadFigures* figures = nullptr);

} // namespace brumalo::calc
