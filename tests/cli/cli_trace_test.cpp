// brumalo-cli calc --trace and --warnings.
#include "cli_runner.h"
#include "model/project_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace brumalo;

namespace {

// Both paths are absolute, built from the source and program folder macros, so the tests work from
// any working folder; kOffice is also the exact text the JSON output gives as "file".
const std::string kDb = BRUMALO_PROGRAM_DIR "/brumalorf.mdb";
const std::string kOffice = BRUMALO_SOURCE_DIR "/docs/examples/office.rcf";

} // namespace

// In each unit system the traced output must begin byte for byte with the plain run's output, and
// what follows that prefix is the trail checked below.
TEST(CliTrace, TheTrailFollowsTheUnchangedTables) {
    for (const char* units : {"si", "us"}) {
        SCOPED_TRACE(units);
        const test::CliRun plain = test::runCli({"calc", kOffice, "--db", kDb, "--units", units});
        const test::CliRun traced =
            test::runCli({"calc", kOffice, "--db", kDb, "--units", units, "--trace"});
        ASSERT_EQ(traced.code, 0) << traced.err;
        EXPECT_EQ(traced.err, "");
        // The tables come first, exactly as without the trail.
        ASSERT_EQ(traced.out.substr(0, plain.out.size()), plain.out);
        const std::string trail = traced.out.substr(plain.out.size());
        // rfind with a start position of 0 can only match at the very beginning, so this checks
        // that the trail starts with the heading and the first wall's block.
        EXPECT_EQ(trail.rfind("Подробный расчёт\nЧерез стену 1\n  Ограждение: Стена 1\n", 0), 0u)
            << trail.substr(0, 200);
        EXPECT_NE(trail.find("\nСуммарная\n"), std::string::npos);
        // The table label in the trail follows --units: BTU/h for "us", Вт for "si".
        EXPECT_NE(trail.find(std::string(units) == "us" ? "В таблице, BTU/h: " : "В таблице, Вт: "),
                  std::string::npos);
    }
}

// Passing the same file twice gives one JSON object per output line, two lines here, and each
// object has a "file" key and a "trace" object.
TEST(CliTrace, JsonCarriesATraceObjectPerFile) {
    const test::CliRun run =
        test::runCli({"calc", kOffice, kOffice, "--db", kDb, "--json", "--trace"});
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    int files = 0;
    while (std::getline(lines, line)) {
        ++files;
        const auto json = nlohmann::json::parse(line);
        // Several files: each object names its file, first.
        EXPECT_EQ(json.begin().key(), "file");
        EXPECT_EQ(json["file"], kOffice);
        // The trace entry for a row repeats the row's formatted value, and adds its caption, its
        // share and its steps.
        EXPECT_EQ(json["gain wall 1"], "68.6");
        const auto& wall = json["trace"]["gain wall 1"];
        EXPECT_EQ(wall["caption"], "Через стену 1");
        EXPECT_EQ(wall["value"], "68.6");
        EXPECT_EQ(wall["share"], "1.0");
        const auto& last = wall["steps"].back();
        // The last step is the final heat flow Q, unrounded: 68.578 W behind the shown "68.6".
        EXPECT_EQ(last["symbol"], "Q");
        EXPECT_EQ(last["unit"], "Вт");
        EXPECT_NEAR(last["value"].get<double>(), 68.578, 5e-4);
        EXPECT_EQ(json["trace"].size(), 30u);
    }
    EXPECT_EQ(files, 2);
    // Without --trace, and for one file, the object stays as it was.
    const auto plain =
        nlohmann::json::parse(test::runCli({"calc", kOffice, "--db", kDb, "--json"}).out);
    // A single file without --trace yields one object with neither key.
    EXPECT_FALSE(plain.contains("trace"));
    EXPECT_FALSE(plain.contains("file"));
}

// The fixture supplies path(), which places the altered project file in a temporary folder.
class CliWarnings : public TempFolder {};

TEST_F(CliWarnings, GoToTheErrorStream) {
    // Two changes the calculation tolerates: a city the database lacks, and aperture 3 at position
    // 5, which the place list names "Стена 6". Only the city's warning text is checked.
    model::ProjectRecord r = model::readProjectFile(kOffice);
    model::setText(r.CityName, "Атлантида", model::kCityNameWidth);
    r.InstPlace[3] = 5; // "Стена 6"
    const std::string file = path("warn.rcf");
    model::writeProjectFile(file, r);

    const test::CliRun quiet = test::runCli({"calc", file, "--db", kDb});
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.err, "");
    // --warnings adds messages on the error stream, each prefixed with the file name, and leaves
    // standard output identical to the quiet run.
    const test::CliRun warned = test::runCli({"calc", file, "--db", kDb, "--warnings"});
    EXPECT_EQ(warned.code, 0);
    EXPECT_EQ(warned.out, quiet.out);
    EXPECT_NE(warned.err.find(file + ": предупреждение: Города «Атлантида» нет в базе данных"),
              std::string::npos)
        << warned.err;
    // The unchanged example project gives no warning even with --warnings.
    EXPECT_EQ(test::runCli({"calc", kOffice, "--db", kDb, "--warnings"}).err, "");
}
