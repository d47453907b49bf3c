#include "project/run_project.h"

#include "calc/calculation.h"
#include "calc/load_summary.h"
#include "calc/trace.h"
#include "model/errors.h"
#include "model/units.h"

namespace brumalo::project {

std::optional<calc::EquipmentSize> RunResult::equipment() const {
    const std::optional<double>& load = figures.of(calc::Row::CoolingLoad);
    if (failure || !load)
        return std::nullopt;
    return calc::equipmentForLoad(*load);
}

void calculateProject(const calc::CalcInput& in, std::string_view cityShown,
                      const RunOptions& options, RunResult& out) {
    out.failure.reset();
    out.table.gainsHeading() = model::gainsHeading(in.unitSystem);
    out.table.loadsHeading() = model::loadsHeading(in.unitSystem);
    if (auto failure = calc::RunCalculation(in, out.table, options.trace, &out.figures))
        out.failure = RunFailure{RunFailure::Stage::Calculation, std::move(*failure)};
    out.warnings.clear();
    if (options.warnings)
        out.warnings = calc::inputWarnings(in, cityShown, out.failure ? nullptr : &out.figures);
}

void runProject(const model::ProjectRecord& record, refdb::RefTables& tables,
                std::int16_t unitSystem, std::string_view fileName, const RunOptions& options,
                ProjectRun& run) {
    try {
        run.shown = showProject(record, tables, fileName);
    } catch (const Error& e) {
        run.table = {};
        run.figures = {};
        run.warnings.clear();
        run.failure = RunFailure{RunFailure::Stage::Show, e.what()};
        if (options.trace)
            options.trace->clear();
        return;
    }
    calculateProject(run.shown.calcInput(unitSystem), run.shown.names.city, options, run);
}

ProjectRun runProject(const model::ProjectRecord& record, refdb::RefTables& tables,
                      std::int16_t unitSystem, std::string_view fileName,
                      const RunOptions& options) {
    ProjectRun run;
    runProject(record, tables, unitSystem, fileName, options, run);
    return run;
}

} // namespace brumalo::project
