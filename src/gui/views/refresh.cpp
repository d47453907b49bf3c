/*
 * Each public call builds on one refresh step: showProject is called once, its record, caches and
 * names replace the program's, every built view is refreshed from them, and the calculation runs
 * last. RefreshAllViews treats any failure as fatal to the loaded project and swaps in an
 * untitled, reset one. showEdited keeps a failing record as it is. showEdited and switchUnits both
 * restore IsDirty afterwards, because the step clears it.
 */
#include "views/refresh.h"

#include "model/errors.h"
#include "model/project_file.h"
#include "model/units.h"
#include "project/show_project.h"
#include "services/busy_cursor.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/structure_view.h"

namespace brumalo::views {

namespace {

// The refresh; the text of its warning when it fails. A calculation that
// fails is such a failure only when `calculationMustSucceed`.
std::optional<std::string> refreshSteps(ViewContext& ctx, Views& views,
                                        bool calculationMustSucceed = true) {
    auto& state = ctx.state;
    project::ShownProject shown;
    try {
        // If showProject throws, ctx.state is untouched, because nothing is adopted until it
        // returns.
        shown = project::showProject(state.Record, ctx.tables, state.CurrentFileName);
    } catch (const std::exception& e) {
        return std::string(e.what()); // the text begins with the file name
    }
    // The shown project is adopted before any view refreshes, since calculate reads the record,
    // caches and names through calcInputOf(ctx).
    state.Record = shown.record;
    state.caches = shown.caches;
    state.shown = shown.names;
    try {
        views.structure->refresh(shown);
        // A null fenestration view means the late views are not built yet; only that pointer is
        // tested, and it also guards the regime view.
        if (views.fenestration != nullptr) {
            views.fenestration->refresh(shown);
            views.regime->refresh(shown);
        }
        if (views.refreshResults)
            views.refreshResults();
        // The calculation's failure is thrown inside the same try, so its warning, like a view's,
        // gets the file name and a line feed in front.
        state.IsDirty = false;
        if (auto failure = calculate(ctx, views); failure && calculationMustSucceed)
            throw CalcError(*failure);
    } catch (const std::exception& e) {
        return state.CurrentFileName + "\n" + e.what();
    }
    return std::nullopt;
}

} // namespace

calc::CalcInput calcInputOf(const ViewContext& ctx) {
    const auto& state = ctx.state;
    return calc::CalcInput{state.Record, state.caches, state.UnitSystem, state.shown.isol,
                           state.shown.fen};
}

std::optional<std::string> calculate(ViewContext& ctx, Views& views) {
    project::calculateProject(calcInputOf(ctx), ctx.state.shown.city, {.trace = views.trace},
                              ctx.run);
    if (views.resultsChanged)
        views.resultsChanged();
    if (ctx.run.failure)
        return ctx.run.failure->text;
    return std::nullopt;
}

void RefreshAllViews(ViewContext& ctx, Views& views) {
    // The second pass refreshes the reset project. If that also fails, its warning is shown, the
    // project is reset once more, and the loop ends.
    for (int attempt = 0; attempt < 2; ++attempt) {
        services::BusyCursor busy;
        const std::optional<std::string> failure = refreshSteps(ctx, views);
        if (!failure)
            return;
        // The busy cursor goes before the warning appears.
        busy.release();
        ctx.warn(*failure);
        // The data cannot be shown: an untitled, reset project instead.
        ctx.state.CurrentFileName = std::string(model::UntitledName);
        model::LoadProject(ctx.state);
        if (views.captionChanged)
            views.captionChanged();
    }
}

void showInLateViews(ViewContext& ctx, Views& views) {
    try {
        const project::ShownProject shown =
            project::showProject(ctx.state.Record, ctx.tables, ctx.state.CurrentFileName);
        views.fenestration->refresh(shown);
        views.regime->refresh(shown);
    } catch (const std::exception&) {
        // A record loaded and not yet refreshed: the refresh that must
        // follow reports it and shows its replacement in every view.
    }
    if (views.refreshResults)
        views.refreshResults();
    if (views.resultsChanged)
        views.resultsChanged();
}

void showEdited(ViewContext& ctx, Views& views) {
    // refreshSteps sets IsDirty to false, so the value from before is kept and put back.
    const bool dirty = ctx.state.IsDirty;
    std::optional<std::string> failure;
    {
        services::BusyCursor busy;
        // false: a failing calculation is not a failure here, so the user never gets a warning for
        // it.
        failure = refreshSteps(ctx, views, false);
    }
    ctx.state.IsDirty = dirty;
    if (failure)
        ctx.warn(*failure);
}

void switchUnits(ViewContext& ctx, Views& views, std::int16_t units) {
    ctx.state.UnitSystem = units;
    // RefreshAllViews clears IsDirty, so the value from before the switch is restored after it.
    const bool dirty = ctx.state.IsDirty;
    RefreshAllViews(ctx, views);
    ctx.state.IsDirty = dirty;
}

} // namespace brumalo::views
