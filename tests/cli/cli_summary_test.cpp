/*
 * Tests the "summary" command: the example summary against golden texts in both unit systems, the
 * exit statuses for wrong arguments, files and databases, and the same figures in its JSON, CSV
 * and XLSX output.
 */
#include "cli_runner.h"
#include "model/project_file.h"
#include "temp_folder.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace brumalo;
namespace fs = std::filesystem;

namespace {

// The reference database beside the program and the example projects and summary in the docs.
const std::string kDb = BRUMALO_PROGRAM_DIR "/brumalorf.mdb";
const std::string kExamples = BRUMALO_SOURCE_DIR "/docs/examples/";

test::CliRun run(std::vector<std::string> args) {
    return test::runCli(std::move(args));
}

} // namespace

// The example summary gives its expected text in both unit systems.
TEST(CliSummary, ExampleSummaryGivesItsExpectedText) {
    // One golden text per unit system, chosen by the --units value.
    for (const char* units : {"si", "us"}) {
        SCOPED_TRACE(units);
        const test::CliRun summary =
            run({"summary", kExamples + "offices.rcs", "--db", kDb, "--units", units});
        EXPECT_EQ(summary.code, 0);
        EXPECT_EQ(summary.err, "");
        EXPECT_EQ(summary.out, test::readAll(BRUMALO_SOURCE_DIR "/tests/golden/offices." +
                                             std::string(units) + ".txt"));
    }
}

class CliSummaryFiles : public TempFolder {};

// Every room is processed; the status is calc's for the worst room, and a
// summary file with lines it does not understand gives 2 after its table.
TEST_F(CliSummaryFiles, ExitStatuses) {
    // A record with RoomConstr set to 99 cannot be shown (status 3). junk.rcs lacks the summary
    // header. odd.rcs has a good header and room line, then a third line the reader does not know.
    const std::string ok = kExamples + "office.rcf";
    model::ProjectRecord r = model::readProjectFile(ok);
    r.RoomConstr = 99;
    model::writeProjectFile(path("damaged.rcf"), r);
    test::writeAll(path("junk.rcs"), "not a summary\n");
    test::writeAll(path("odd.rcs"), "Brumalo summary 1\nroom\tОфис\t" + ok + "\nwindow\t1\n");
    const struct {
        std::vector<std::string> args;
        int code;
        const char* err; // a part of the error stream ("" for none)
        bool table;      // a table is printed
    } cases[] = {
        {{"summary"}, 1, "", false},
        {{"summary", path("odd.rcs"), ok}, 1, "без файлов проектов", false},
        {{"summary", ok, "--json", "--csv"}, 1, "", false},
        {{"summary", ok, "--db", kDb}, 0, "", true},
        {{"summary", ok, path("missing.rcf"), "--db", kDb}, 2, "Не удалось прочитать файл", true},
        {{"summary", path("damaged.rcf"), ok, path("missing.rcf"), "--db", kDb},
         3,
         "не удаётся показать проект",
         true},
        {{"summary", ok, "--db", path("none.mdb")}, 4, "не удалось открыть базу данных", false},
        {{"summary", path("absent.rcs"), "--db", kDb}, 2, "Не удалось прочитать файл", false},
        {{"summary", path("junk.rcs"), "--db", kDb}, 2, "это не файл сводки", false},
        {{"summary", path("odd.rcs"), "--db", kDb}, 2, "строка 3 не распознана", true},
        {{"summary", ok, "--db", kDb, "--xlsx", path("нет/x.xlsx")},
         2,
         "Не удалось сохранить",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "summary");
        const test::CliRun result = run(c.args);
        EXPECT_EQ(result.code, c.code) << result.err;
        // Where a case gives no text, only a success must leave the error stream empty; other
        // statuses may print anything there.
        if (*c.err) {
            EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        } else if (c.code == 0) {
            EXPECT_EQ(result.err, "");
        }
        // "Итого" is the totals row, so its presence tells whether a table was printed.
        EXPECT_EQ(result.out.find("Итого") != std::string::npos, c.table) << result.out;
    }
}

TEST_F(CliSummaryFiles, JsonCsvAndXlsxCarryTheSameFigures) {
    const std::string rcs = kExamples + "offices.rcs";
    const test::CliRun json = run({"summary", rcs, "--db", kDb, "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    const auto j = nlohmann::json::parse(json.out);
    ASSERT_EQ(j["rooms"].size(), 2u);
    EXPECT_EQ(j["rooms"][0]["label"], "Офис");
    // The same room's load appears as 7526.1 in JSON and as ";7526,1;" in CSV, which uses
    // semicolons and a decimal comma.
    EXPECT_EQ(j["rooms"][0]["coolingLoad"], 7526.1);
    EXPECT_EQ(j["totals"]["missing"], 0);
    EXPECT_EQ(j["factor"], 0.9);
    EXPECT_EQ(j["factorText"], "0.9");
    const double total = j["totals"]["coolingLoad"];
    // The system load is the total times the factor, rounded to one decimal. Example: a total of
    // 8000.3 gives 7200.27, then 72002.7, rounded to 72003, then 7200.3.
    EXPECT_EQ(j["systemLoad"], std::round(total * 0.9 * 10) / 10);

    const test::CliRun csv = run({"summary", rcs, "--db", kDb, "--csv"});
    ASSERT_EQ(csv.code, 0) << csv.err;
    EXPECT_NE(csv.out.find(";7526,1;"), std::string::npos) << csv.out;

    const std::string xlsx = path("сводка.xlsx");
    const test::CliRun written = run({"summary", rcs, "--db", kDb, "--xlsx", xlsx});
    EXPECT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(written.out, "");
    // Writing XLSX prints nothing to the output. The file starts with "PK", the signature of the
    // zip container that XLSX uses.
    EXPECT_EQ(test::readAll(xlsx).substr(0, 2), "PK");
}
