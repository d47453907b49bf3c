// brumalo-cli import: the preview printed, the rooms written with their
// summary, the rooms chosen by id, files that exist, and the exit statuses.
#include "cli_runner.h"
#include "model/project_file.h"
#include "summary/summary_file.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace brumalo;
namespace fs = std::filesystem;

namespace {

// The reference database beside the program, and the gbXML fixtures the imports read.
const std::string kDb = BRUMALO_PROGRAM_DIR "/brumalorf.mdb";
const std::string kFixtures = BRUMALO_SOURCE_DIR "/tests/core/roomimport/gbxml/";

bool exists(const std::string& path) {
    return fs::exists(os::pathFromUtf8(path));
}

} // namespace

class CliImport : public TempFolder {
protected:
    // Every run imports floor_feet.xml into the folder "этаж" with the database; the options in
    // `more` go after these, so each test passes only what it changes.
    test::CliRun import(std::vector<std::string> more) {
        std::vector<std::string> args = {"import", kFixtures + "floor_feet.xml", "--out",
                                         path("этаж"), "--db", kDb};
        args.insert(args.end(), more.begin(), more.end());
        return test::runCli(args);
    }
};

// The fixture has three spaces: two are ticked for import, and sp-c (Storage) is not because it is
// unconditioned. Each written room file is named after the room's label.
TEST_F(CliImport, PrintsThePreviewAndWritesTheTickedRoomsWithTheirSummary) {
    const auto r = import({"--summary", path("этаж/этаж.rcs")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Помещений: 3, к импорту: 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[x] sp-a  Open office"), std::string::npos);
    EXPECT_NE(r.out.find("[ ] sp-c  Storage"), std::string::npos);
    EXPECT_NE(r.out.find("Записана сводка"), std::string::npos);
    EXPECT_TRUE(exists(path("этаж/Open office.rcf")));
    EXPECT_TRUE(exists(path("этаж/Meeting.rcf")));
    EXPECT_FALSE(exists(path("этаж/Storage.rcf"))) << "unconditioned";
    const auto summary = summary::readSummaryFile(path("этаж/этаж.rcs"));
    // The summary lists only the written rooms, in order, with paths relative to the summary's
    // folder.
    ASSERT_EQ(summary.document.rooms.size(), 2u);
    EXPECT_EQ(summary.document.rooms[1].label, "Meeting");
    EXPECT_EQ(summary.document.rooms[1].path, "Meeting.rcf");
    // Calculated as any project.
    const auto calc = test::runCli({"calc", path("этаж/Meeting.rcf"), "--db", kDb});
    EXPECT_EQ(calc.code, 0) << calc.err;
}

// An empty `said` always matches (find of "" returns 0), so those cases check only the status. An
// unknown space id or window product gives 1, and a template that cannot be read gives 2.
TEST_F(CliImport, ExitStatuses) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char* said; // in the error stream
    } cases[] = {
        {{"--dry-run"}, 0, ""},
        {{"--spaces", "sp-c"}, 0, ""}, // named, so written though unconditioned
        {{"--spaces", "sp-a,нет"}, 1, "нет помещения «нет»"},
        {{"--window-product", "Нет такого"}, 1, "Нет такого"},
        {{"--template", "/nonexistent/t.rcf"}, 2, "t.rcf"},
    };
    for (const auto& c : cases) {
        const auto r = import(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.front() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    }
    // A database that cannot be opened gives 4.
    EXPECT_EQ(test::runCli({"import", kFixtures + "floor_feet.xml", "--out", path("этаж"), "--db",
                            path("нет.mdb")})
                  .code,
              4);
    // The dry run, the failed runs and the run for sp-c alone must all leave Open office
    // unwritten; Storage exists only because sp-c was named.
    EXPECT_FALSE(exists(path("этаж/Open office.rcf"))) << "nothing written by the runs above";
    EXPECT_TRUE(exists(path("этаж/Storage.rcf")));

    // A damaged file: said, nothing to write.
    const auto damaged = test::runCli(
        {"import", kFixtures + "malformed.xml", "--out", path("плохо"), "--db", kDb});
    EXPECT_EQ(damaged.code, 2);
    EXPECT_FALSE(damaged.err.empty());
    const auto missing = test::runCli(
        {"import", path("нет.xml"), "--out", path("плохо"), "--db", kDb});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("нет.xml"), std::string::npos);
}

// The first run writes Meeting alone. People is then set to 99 to tell that copy apart from a
// fresh import.
TEST_F(CliImport, AFileThatExistsIsWrittenOverOnlyWhenAsked) {
    ASSERT_EQ(import({"--spaces", "sp-b"}).code, 0);
    auto mine = model::readProjectFile(path("этаж/Meeting.rcf"));
    mine.People = 99;
    model::writeProjectFile(path("этаж/Meeting.rcf"), mine);
    // Without --overwrite the run exits 2 naming Meeting.rcf and leaves it at 99, yet still writes
    // the other ticked room.
    const auto again = import({});
    EXPECT_EQ(again.code, 2);
    EXPECT_NE(again.err.find("Meeting.rcf"), std::string::npos);
    EXPECT_EQ(model::readProjectFile(path("этаж/Meeting.rcf")).People, 99);
    EXPECT_TRUE(exists(path("этаж/Open office.rcf"))) << "the other room still written";
    // With --overwrite the room is written again, and People is back to the 7 the import gives it.
    ASSERT_EQ(import({"--overwrite"}).code, 0);
    EXPECT_EQ(model::readProjectFile(path("этаж/Meeting.rcf")).People, 7);
}
