// A project run from its file: how each kind of file fails, the one wording
// of each failure that the command line and the summary both give, and a run
// reused from file to file.
#include "cli_runner.h"
#include "model/project_file.h"
#include "model/units.h"
#include "project/run_project.h"
#include "shipped_tables.h"
#include "summary/summary_table.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

using namespace brumalo;
using project::RunFailure;

using test::shippedTables;

namespace {

const std::string kExample = BRUMALO_SOURCE_DIR "/docs/examples/office.rcf";
const std::string& kDb = test::kShippedDb;

std::string bytesOf(const model::ProjectRecord& record) {
    const model::RecordBytes bytes = model::encodeRecord(record);
    return {bytes.begin(), bytes.end()};
}

class RunProjectFile : public TempFolder {};

} // namespace

// Missing, cut short, foreign and unshowable files: the run's stage, and the
// same words (and exit status) from calc, the summary table and the summary
// command.
TEST_F(RunProjectFile, EachFailureHasOneWordingForEveryCaller) {
    const std::string example = test::readAll(kExample);
    model::ProjectRecord unshowable = model::readProjectFile(kExample);
    unshowable.RoomConstr = 99;
    const struct {
        const char* name;
        std::optional<std::string> bytes; // none: no such file
        std::optional<RunFailure::Stage> stage;
        int status;
        std::string reasonStart; // of the failure, or of the note on a short file
    } cases[] = {
        {"нет.rcf", std::nullopt, RunFailure::Stage::File, 2, "Не удалось прочитать файл"},
        {"short.rcf", example.substr(0, 636), std::nullopt, 0, "Файл «"},
        {"foreign.rcf", std::string(2000, 'A'), RunFailure::Stage::Show, 3,
         "не удаётся показать проект "},
        {"unshowable.rcf", bytesOf(unshowable), RunFailure::Stage::Show, 3,
         "не удаётся показать проект "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        if (c.bytes)
            test::writeAll(file, *c.bytes);

        const project::FileRun run =
            project::runProjectFile(file, shippedTables(), model::kInternational);
        ASSERT_EQ(run.failure ? std::optional(run.failure->stage) : std::nullopt, c.stage);
        // What every caller says of the file: the failure, or the note on its length.
        const std::string said = run.failure ? run.failure->reason(file) : run.shortFile;
        EXPECT_EQ(said.rfind(c.reasonStart, 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), std::string::npos) << said;
        EXPECT_NE(said.find(file), std::string::npos) << said;
        if (run.failure) {
            EXPECT_EQ(run.table, calc::ResultTable{});
            EXPECT_FALSE(run.equipment());
            EXPECT_EQ(run.floorArea, 0);
        } else {
            EXPECT_EQ(run.shortFile, model::shortFileWarning(file, 636));
        }

        const test::CliRun calc = test::runCli({"calc", file, "--db", kDb});
        EXPECT_EQ(calc.code, c.status);
        EXPECT_EQ(calc.err, "brumalo-cli: " + said + "\n");

        summary::SummaryTable table(shippedTables(), model::kInternational);
        table.fill({{"комната", file}}, 1.0);
        const summary::Row& row = table.rows().at(0);
        EXPECT_EQ(row.note, said);
        EXPECT_EQ(row.failure ? std::optional(row.failure->kind) : std::nullopt, c.stage);
        if (row.failure) {
            EXPECT_EQ(row.failure->reason, said);
        }

        const test::CliRun listed = test::runCli({"summary", file, "--db", kDb, "--json"});
        EXPECT_EQ(listed.code, c.status);
        EXPECT_NE(listed.err.find("brumalo-cli: " + said + "\n"), std::string::npos) << listed.err;
        const nlohmann::json room = nlohmann::json::parse(listed.out)["rooms"][0];
        if (c.stage) {
            EXPECT_EQ(room["failure"]["reason"], said);
            EXPECT_EQ(room["failure"]["status"], c.status);
        } else {
            EXPECT_FALSE(room.contains("failure"));
        }
    }
}

// A run kept from file to file gives what a fresh run of each file gives:
// nothing of a failed or short file stays for the next one. The floor area
// and volume are the room's (the example: 44 m², 132 m³).
TEST_F(RunProjectFile, AReusedRunKeepsNothingOfTheFileBefore) {
    const std::string example = test::readAll(kExample);
    test::writeAll(path("short.rcf"), example.substr(0, 636));
    test::writeAll(path("foreign.rcf"), std::string(2000, 'A'));
    const std::string files[] = {path("short.rcf"),   kExample, path("нет.rcf"), kExample,
                                 path("foreign.rcf"), kExample};
    project::FileRun reused;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        project::runProjectFile(file, shippedTables(), model::kAmerican, {}, reused);
        const project::FileRun fresh =
            project::runProjectFile(file, shippedTables(), model::kAmerican);
        EXPECT_EQ(reused.failure.has_value(), fresh.failure.has_value());
        if (fresh.failure) {
            EXPECT_EQ(reused.failure->stage, fresh.failure->stage);
            EXPECT_EQ(reused.failure->text, fresh.failure->text);
        }
        EXPECT_EQ(reused.shortFile, fresh.shortFile);
        EXPECT_EQ(reused.table, fresh.table);
        EXPECT_EQ(reused.figures.of(calc::Row::CoolingLoad),
                  fresh.figures.of(calc::Row::CoolingLoad));
        EXPECT_EQ(reused.warnings.size(), fresh.warnings.size());
        EXPECT_EQ(reused.floorArea, fresh.floorArea);
        EXPECT_EQ(reused.volume, fresh.volume);
    }
    EXPECT_NEAR(reused.floorArea, 44.0, 1e-9);
    EXPECT_NEAR(reused.volume, 132.0, 1e-9);
}
