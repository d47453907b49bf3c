/*
 * Takes a project from a file or a stored record to its results. runProjectFile reads the record,
 * runProject shows it, and calculateProject fills the RunResult. A failure before calculation
 * empties every result and the trace through failBeforeCalculation. A calculation failure keeps
 * the cells written before it. RunFailure::reason turns each stage's text into one line.
 */
#include "project/run_project.h"

#include "calc/calculation.h"
#include "calc/enclosure.h"
#include "calc/load_summary.h"
#include "calc/trace.h"
#include "model/errors.h"
#include "model/project_file.h"
#include "model/units.h"

#include <algorithm>
#include <optional>

namespace brumalo::project {

namespace {

// Empties the results of `run` for a failure before any calculation.
void failBeforeCalculation(RunFailure failure, const RunOptions& options, RunResult& run) {
    // Every result is reset because callers reuse one run for many projects; without this a failed
    // project would report the previous project's table, figures and area.
    run.table = {};
    run.figures = {};
    run.warnings.clear();
    run.floorArea = 0;
    run.volume = 0;
    run.failure = std::move(failure);
    if (options.trace)
        options.trace->clear();
}

} // namespace

std::string RunFailure::reason(std::string_view fileName) const {
    switch (stage) {
    case Stage::File:
        return text;
    case Stage::Show: {
        // The text begins with the file name and a line feed.
        std::string line = "не удаётся показать проект " + text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        return line;
    }
    case Stage::Calculation:
        break;
    }
    // Only a calculation failure's text lacks the file name, so the name is put in front here.
    return std::string(fileName) + ": " + text;
}

std::optional<calc::EquipmentSize> RunResult::equipment() const {
    const std::optional<double>& load = figures.of(calc::Row::CoolingLoad);
    // A failure gives no size even when the cooling load row was written before it.
    if (failure || !load)
        return std::nullopt;
    return calc::equipmentForLoad(*load);
}

void calculateProject(const calc::CalcInput& in, std::string_view cityShown,
                      const RunOptions& options, RunResult& out) {
    // Cleared first because `out` may still hold the failure of an earlier run.
    out.failure.reset();
    out.floorArea = calc::grossArea(in, 0);
    out.volume = calc::roomVolume(in);
    out.table.gainsHeading() = model::gainsHeading(in.unitSystem);
    out.table.loadsHeading() = model::loadsHeading(in.unitSystem);
    // The table keeps whatever cells were written before a failure.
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
        failBeforeCalculation({RunFailure::Stage::Show, e.what()}, options, run);
        return;
    }
    // The city name the list shows after showing is the one the warnings and report compare
    // against.
    calculateProject(run.shown.calcInput(unitSystem), run.shown.names.city, options, run);
}

ProjectRun runProject(const model::ProjectRecord& record, refdb::RefTables& tables,
                      std::int16_t unitSystem, std::string_view fileName,
                      const RunOptions& options) {
    ProjectRun run;
    runProject(record, tables, unitSystem, fileName, options, run);
    return run;
}

void runProjectFile(const std::string& path, refdb::RefTables& tables, std::int16_t unitSystem,
                    const RunOptions& options, FileRun& run) {
    // Cleared so a reused FileRun carries no earlier file's warning.
    run.shortFile.clear();
    std::size_t length = model::kRecordSize;
    // The record read is the one run (a record made first and assigned would
    // cost a second reset record, some twenty padded texts, a file).
    std::optional<model::ProjectRecord> record;
    try {
        record.emplace(model::readProjectFile(path, &length));
    } catch (const FileError& e) {
        failBeforeCalculation({RunFailure::Stage::File, e.what()}, options, run);
        return;
    }
    // A short file is still run, with its missing bytes as zeros.
    if (length < model::kRecordSize)
        run.shortFile = model::shortFileWarning(path, length);
    runProject(*record, tables, unitSystem, path, options, run);
}

FileRun runProjectFile(const std::string& path, refdb::RefTables& tables, std::int16_t unitSystem,
                       const RunOptions& options) {
    FileRun run;
    runProjectFile(path, tables, unitSystem, options, run);
    return run;
}

} // namespace brumalo::project
