#pragma once
// The one path from a project to its results, for every caller: the window,
// the command line, the benchmarks and the fuzz targets.
//
// Data flow: runProject shows the stored record (show_project.h: the record
// and caches the views would hold, the names the lists would show; the same
// in both unit systems), then calculateProject calculates what is shown: the
// result table with its two headings, the figures of every row in watts, the
// warnings on the input and, when asked, the audit trail. A caller that
// already holds a shown project (the window, between edits) calls
// calculateProject alone. Nothing else strings these steps together, so every
// caller sees the same cells, headings, figures and equipment size.
//
// runProjectFile puts the reading of a project file in front (a file cut
// short is calculated with its zeros, and says so) for the callers that start
// from a file: the command line and the summary. Its failures, the file's
// included, are told in one wording (RunFailure::reason) wherever they show.

#include "calc/calc_input.h"
#include "calc/equipment.h"
#include "calc/result_table.h"
#include "calc/warnings.h"
#include "model/project_record.h"
#include "project/show_project.h"
#include "refdb/ref_table.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::calc {
class Trace;
}

namespace brumalo::project {

struct RunOptions {
    // Where the run also records its audit trail; none when null.
    calc::Trace* trace = nullptr;
    // Whether to check the input for warnings.
    bool warnings = true;
};

// Why a run gave no results.
struct RunFailure {
    enum class Stage {
        File,        // the project file cannot be read (runProjectFile only)
        Show,        // the project cannot be shown (a list position its list lacks)
        Calculation, // an arithmetic failure of the calculation
    };
    Stage stage = Stage::Calculation;
    // File: the description, which names the file; Show: the file name, a
    // line feed and the description; Calculation: the description.
    std::string text;

    // The failure in the words the command line prints after its name and
    // the summary keeps beside a room, on one line: the file's description,
    // "не удаётся показать проект <file> <description>" or
    // "<fileName>: <description>".
    [[nodiscard]] std::string reason(std::string_view fileName) const;
};

// What a calculation of a shown project gives.
struct RunResult {
    // The cells as the results view shows them, headings included. After a
    // calculation failure the cells written before it hold their new texts.
    calc::ResultTable table;
    // The watts of every row the run wrote.
    calc::LoadFigures figures;
    std::vector<calc::InputWarning> warnings;
    std::optional<RunFailure> failure;
    // The room's floor area (m², the gross floor of its layout) and volume
    // (m³) as the calculation takes them; 0 when the project was not shown.
    double floorArea = 0;
    double volume = 0;

    // The equipment size for the cooling load; none after a failure.
    [[nodiscard]] std::optional<calc::EquipmentSize> equipment() const;
};

// A run from the stored record: the shown project and its results.
struct ProjectRun : RunResult {
    ShownProject shown;
};

// Calculates `in` (a shown project) into `out`, which keeps the cells a
// failure leaves untouched. `cityShown` is the name the city list shows.
void calculateProject(const calc::CalcInput& in, std::string_view cityShown,
                      const RunOptions& options, RunResult& out);

// Shows `record` and calculates it, the cells in `unitSystem`. A project that cannot be
// shown gives the failure (Stage::Show) and empty results; nothing throws
// for bad data.
[[nodiscard]] ProjectRun runProject(const model::ProjectRecord& record, refdb::RefTables& tables,
                                    std::int16_t unitSystem, std::string_view fileName,
                                    const RunOptions& options = {});
// The same into `out`, reusing what it holds (for runs of many projects).
void runProject(const model::ProjectRecord& record, refdb::RefTables& tables,
                std::int16_t unitSystem, std::string_view fileName, const RunOptions& options,
                ProjectRun& out);

// A run from a project file.
struct FileRun : ProjectRun {
    // For a file shorter than a record (calculated with its zeros): the
    // warning that says so (model::shortFileWarning); empty otherwise.
    std::string shortFile;
};

// Reads the project file at `path` (UTF-8) and runs it as runProject does,
// `path` standing for the file name. A file that cannot be read gives the
// failure (Stage::File) and empty results; nothing throws for bad data.
[[nodiscard]] FileRun runProjectFile(const std::string& path, refdb::RefTables& tables,
                                     std::int16_t unitSystem, const RunOptions& options = {});
// The same into `out`, reusing what it holds (for runs of many files).
void runProjectFile(const std::string& path, refdb::RefTables& tables, std::int16_t unitSystem,
                    const RunOptions& options, FileRun& out);

} // namespace brumalo::project
