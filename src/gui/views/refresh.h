#pragma once
// RefreshAllViews: shows the record in the views in the current unit system
// and then calculates. It is one call of the core's showing
// (project::showProject): its record, caches and shown names become the
// program's, and the views show them with their controls' handling silent,
// so nothing shown is written back; then the labels, panels and visibility
// that follow from the values are brought up to date. The unit system
// changes only the texts: every value keeps its stored international form
// (2000 mm is shown as 79 in and stays 2000 mm), so a unit switch there and
// back leaves the record byte for byte as it was.
//
// A failure (in practice a list position that its list does not have) shows
// one warning with the file name, a line feed and the failure's description;
// the project then becomes untitled, is reset and refreshed again.

#include "calc/calc_input.h"
#include "calc/trace.h"
#include "views/view_context.h"

#include <array>
#include <cstdint>
#include <functional>

namespace brumalo::views {

class StructureView;
class FenestrationView;
class RegimeView;
class ResultsView;

// The four views in the order of their tabs, the menu "&Окно" and the
// toolbar: each one's object name and caption.
struct ViewName {
    const char* name;
    const char* title;
};
inline constexpr std::array<ViewName, 4> kViewNames{{{"frm1", "Ограждения"},
                                                     {"frm2", "Проёмы"},
                                                     {"frm3", "Режим"},
                                                     {"frm4", "Расчёт"}}};

// The views of the main window. The three behind the first may be null for
// a while after the start: the main window builds them after its first paint.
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

// Shows the project as it stands in the views behind the first one, built
// after the others were refreshed: what RefreshAllViews would show them, and
// the last calculation. Nothing else changes (IsDirty, the record, the
// structure view and the field being edited stay as they are).
void showInLateViews(ViewContext& ctx, Views& views);

// Shows a record that an undo or redo has put back, as the refresh does, with
// IsDirty as it was. It is the user's own earlier input: a record that cannot
// be shown stays as it is after its warning (it is never replaced by a reset
// project), and a calculation that fails is shown by the results view, as
// after any edit.
void showEdited(ViewContext& ctx, Views& views);

// The unit switch: UnitSystem := units, refresh, IsDirty as it was.
void switchUnits(ViewContext& ctx, Views& views, std::int16_t units);

// What the calculation sees: the record, the caches and the names the views show.
[[nodiscard]] calc::CalcInput calcInputOf(const ViewContext& ctx);

// Calculates the project as shown (project::calculateProject) into ctx.run;
// the failure's text, if any.
[[nodiscard]] std::optional<std::string> calculate(ViewContext& ctx, Views& views);

} // namespace brumalo::views
