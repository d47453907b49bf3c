#pragma once
// The audit trail as rich text, for the trail window and the report's
// appendix: one table per row, a line per figure, the row's outcome in bold.

#include "calc/trace.h"
#include "calc/warnings.h"

#include <QString>
#include <vector>

namespace brumalo::views {

// The trail of one row: its caption as a heading, then its lines.
[[nodiscard]] QString traceHtml(const calc::Trace& trace, calc::Row row);

// The trails of every row that shows a value, in the order of the tables;
// empty when the trace holds nothing.
[[nodiscard]] QString traceAppendixHtml(const calc::Trace& trace);

// The warnings as lines of plain text, one per warning, each behind a bullet.
[[nodiscard]] QString warningLines(const std::vector<calc::InputWarning>& warnings);

} // namespace brumalo::views
