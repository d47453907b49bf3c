#pragma once
// The audit trail as rich text, for the trail window and the report's
// appendix: one table per row, a line per figure, the row's outcome in bold.
// The report appends the trail it is given (report_values.h); the
// trail window shows the same text.

#include "calc/trace.h"

#include <QString>

namespace brumalo::report {

// The trail of one row: its caption as a heading, then its lines.
[[nodiscard]] QString traceHtml(const calc::Trace& trace, calc::Row row);

// The trails of every row that shows a value, in the order of the tables;
// empty when the trace holds nothing.
[[nodiscard]] QString traceAppendixHtml(const calc::Trace& trace);

} // namespace brumalo::report
