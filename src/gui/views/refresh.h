#pragma once
// RefreshAllViews: writes the whole record into the views in the current unit
// system and then calculates. Every write runs the control's own handling,
// which parses the shown text back into the record and rebuilds the
// dependent labels, panels and caches; so afterwards the record equals what
// the views show (and what showProject gives without a window).
//
// A failure anywhere (in practice a list position that its list does not
// have) shows one warning with the file name, a line feed and the failure's
// description; the project then becomes untitled, is reset and refreshed
// again.

#include "calc/calc_input.h"
#include "calc/trace.h"
#include "views/view_context.h"

#include <cstdint>
#include <functional>

namespace brumalo::views {

class StructureView;
class FenestrationView;
class RegimeView;
class ResultsView;

struct Views {
    StructureView* structure = nullptr;
    FenestrationView* fenestration = nullptr;
    RegimeView* regime = nullptr;
    ResultsView* results = nullptr;
    // The results view's part of the refresh (notes and headings), and its
    // showing of a new result table; empty until there is a results view.
    std::function<void()> refreshResults;
    std::function<void()> resultsChanged;
    // The caption changed (a failed refresh makes the project untitled).
    std::function<void()> captionChanged;
    // Where every calculation also records its audit trail; none when null.
    calc::Trace* trace = nullptr;
};

void RefreshAllViews(ViewContext& ctx, Views& views);

// The unit switch: UnitSystem := units, refresh, IsDirty as it was.
void switchUnits(ViewContext& ctx, Views& views, std::int16_t units);

// What the calculation sees: the record, the caches and the names the views show.
[[nodiscard]] calc::CalcInput calcInputFromViews(const ViewContext& ctx, const Views& views);

// Runs the calculation into the result table; the failure's text, if any.
[[nodiscard]] std::optional<std::string> calculate(ViewContext& ctx, Views& views);

} // namespace brumalo::views
