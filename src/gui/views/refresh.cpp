#include "views/refresh.h"

#include "calc/calculation.h"
#include "model/errors.h"
#include "model/project_file.h"
#include "model/units.h"
#include "services/busy_cursor.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/structure_view.h"

namespace brumalo::views {

namespace {

// A failure kept by a control's handling during the refresh ends it here.
void raisePending(ViewContext& ctx) {
    if (ctx.pendingFailure) {
        const std::string text = *ctx.pendingFailure;
        ctx.pendingFailure.reset();
        throw DataError(text);
    }
}

void refreshSteps(ViewContext& ctx, Views& views) {
    views.structure->refresh();
    raisePending(ctx);
    views.fenestration->refresh();
    raisePending(ctx);
    views.regime->refresh();
    raisePending(ctx);
    ctx.results.gainsHeading() = model::gainsHeading(ctx.state.UnitSystem);
    ctx.results.loadsHeading() = model::loadsHeading(ctx.state.UnitSystem);
    if (views.refreshResults)
        views.refreshResults();
    raisePending(ctx);
    ctx.state.IsDirty = false;
    if (auto failure = calculate(ctx, views))
        throw CalcError(*failure);
}

} // namespace

calc::CalcInput calcInputFromViews(const ViewContext& ctx, const Views& views) {
    calc::CalcInput in{ctx.state.Record, ctx.state.caches, ctx.state.UnitSystem, {}, {}};
    for (int i = 0; i <= 6; ++i)
        in.isolShown[static_cast<std::size_t>(i)] = views.structure->isolShown(i);
    for (int b = 1; b <= 8; ++b)
        in.fenShown[static_cast<std::size_t>(b)] = views.fenestration->fenShown(b);
    return in;
}

std::optional<std::string> calculate(ViewContext& ctx, Views& views) {
    auto failure = calc::RunCalculation(calcInputFromViews(ctx, views), ctx.results, views.trace);
    if (views.resultsChanged)
        views.resultsChanged();
    return failure;
}

void RefreshAllViews(ViewContext& ctx, Views& views) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        services::BusyCursor busy;
        ctx.refreshing = true;
        ctx.pendingFailure.reset();
        try {
            refreshSteps(ctx, views);
            ctx.refreshing = false;
            return;
        } catch (const std::exception& e) {
            ctx.refreshing = false;
            ctx.pendingFailure.reset();
            busy.release();
            ctx.warn(ctx.state.CurrentFileName + "\n" + e.what());
        }
        // The data cannot be shown: an untitled, reset project instead.
        ctx.state.CurrentFileName = std::string(model::UntitledName);
        model::LoadProject(ctx.state);
        if (views.captionChanged)
            views.captionChanged();
    }
}

void switchUnits(ViewContext& ctx, Views& views, std::int16_t units) {
    ctx.state.UnitSystem = units;
    const bool dirty = ctx.state.IsDirty;
    RefreshAllViews(ctx, views);
    ctx.state.IsDirty = dirty;
}

} // namespace brumalo::views
