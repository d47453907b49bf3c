// Showing a project without a window, and brumalo-cli calc on top of it.
#include "calc/calculation.h"
#include "cli_runner.h"
#include "damaged_record.h"
#include "model/errors.h"
#include "model/project_file.h"
#include "project/show_project.h"
#include "refdb/fill.h"
#include "temp_folder.h"

#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

using namespace brumalo;
using namespace brumalo::project;
using namespace brumalo::refdb;
using model::ProjectRecord;

namespace {

// The worked enclosure example as a project: a 6 × 4 × 3 m rectangular room,
// wall 1 dark and facing south, the rest neighbouring rooms at 24 °C.
ProjectRecord southRoom() {
    ProjectRecord r;
    // RoomLayout is left at its default here, so showProject sets walls 3 and 4 from the walls
    // before them, as ResetProject checks for wall 3 from wall 1. The L-shaped test sets
    // RoomLayout to 1 to keep these lengths.
    r.WallLength = {0, 6000, 4000, 1000, 1000}; // walls 3 and 4 follow in the rectangle
    r.WallHeight = 3000;
    r.RoomConstr = 1;
    r.WallOrient = 2;
    // IntPos is indexed as the view's rows name it: 0 for walls 5 and 6, 1 and 2 for walls 1 and
    // 2, 5 for the ceiling and 6 for the floor.
    r.IntPos[1] = 3;
    r.RoomTemp = 24;
    r.IntTemp.fill(24);
    return r;
}

using test::CliRun;

// Runs the CLI in-process and hands back its exit code and captured stdout and stderr as a CliRun,
// which the CLI tests below check.
CliRun runCalcCli(std::vector<std::string> args) {
    return test::runCli(std::move(args));
}

} // namespace

using ShowProject = TempFolder;

TEST_F(ShowProject, ResetProject) {
    RefTables t;
    ASSERT_TRUE(t.loadAll(standardDb()).empty());
    // A default record is shown. The file name only goes into error texts, so any name serves when
    // nothing is out of range.
    const ShownProject si = showProject(ProjectRecord{}, t, "x.rcf");
    EXPECT_EQ(si.record.WallLength[3], 2000); // copied from wall 1 in the rectangle
    EXPECT_EQ(si.record.WallLength[4], 2000);
    EXPECT_EQ(si.record.WallHeight, 2000);
    // The default city cache when no city name matches. Compare with the later {-45, 35, 50}:
    // there Utopia is 1, so the hemisphere flag flips the sign of the first field.
    EXPECT_EQ(si.caches.city, (CityData{45, 35, 50}));
    EXPECT_EQ(si.names.isol[0], "(нет)");
}

// showProject neither clamps nor rewrites fields. With RoomLayout 1, the four given wall lengths
// and the out-of-range temperature and shading come back unchanged, so the whole shown record
// equals the input.
TEST_F(ShowProject, LShapedKeepsItsLengthsAndNothingIsClamped) {
    RefTables t;
    ASSERT_TRUE(t.loadAll(standardDb()).empty());
    ProjectRecord r = southRoom();
    r.RoomLayout = 1;
    r.WallLength = {0, 6000, 4000, 2500, 1500};
    r.RoomTemp = 45;       // above the field's maximum
    r.ShadePercent[2] = 0; // below it
    const ShownProject s = showProject(r, t, "x.rcf");
    EXPECT_EQ(s.record, r);
}

TEST_F(ShowProject, UnknownNamesShowTheExtraEntryButStayInTheRecord) {
    RefTables t;
    ASSERT_TRUE(t.loadAll(standardDb()).empty());
    ProjectRecord r = southRoom();
    model::setText(r.IsolName[2], "Снято с производства", model::kIsolNameWidth);
    model::setText(r.IsolName[1], "Минвата 50", model::kIsolNameWidth);
    model::setText(r.FenName[3], "Стеклопакет", model::kFenNameWidth);
    model::setText(r.FenName[4], "Чужой продукт", model::kFenNameWidth);
    model::setText(r.CityName, "Город из другой базы", model::kCityNameWidth);
    r.Utopia = 1;
    // The record keeps every typed name, even one the tables don't know. Only the names and caches
    // the view shows fall back to "(нет)", or to the default city, and to zeroed data.
    const ShownProject s = showProject(r, t, "x.rcf");
    EXPECT_EQ(s.record.IsolName[2], r.IsolName[2]);
    EXPECT_EQ(s.names.isol[2], "(нет)");
    EXPECT_EQ(s.caches.isol[2], IsolData{});
    EXPECT_EQ(s.names.isol[1], "Минвата 50");
    EXPECT_EQ(s.caches.isol[1], (IsolData{50, 0.04}));
    EXPECT_EQ(s.names.fen[3], "Стеклопакет");
    EXPECT_EQ(s.names.fen[4], "(нет)");
    EXPECT_EQ(s.names.city, "(параметры по умолчанию)");
    EXPECT_EQ(s.caches.city, (CityData{-45, 35, 50}));
    EXPECT_EQ(s.record.CityName, r.CityName);

    // The calculation sees the shown names: no division by a zero conductivity.
    calc::ResultTable table;
    // calcInput takes the unit system, the same 0 or 1 the random-file test loops over.
    EXPECT_FALSE(calc::RunCalculation(s.calcInput(0), table));
}

TEST_F(ShowProject, ATableNameWithTrailingSpacesIsFoundAsTheListShowsIt) {
    // Names compare without their trailing spaces, whichever side has them.
    const std::string db = makeDb("spaces.mdb", {createTableSql(schemaOf(TableKind::Isol)),
                                                 "INSERT INTO isol VALUES ('Вата  ', 60, 0.05)",
                                                 createTableSql(schemaOf(TableKind::Fen)),
                                                 "INSERT INTO fen VALUES ('Окно ', 3.0, 0.7)",
                                                 createTableSql(schemaOf(TableKind::City)),
                                                 "INSERT INTO city VALUES ('Город ', 50, 30, 40)"});
    RefTables t;
    ASSERT_TRUE(t.loadAll(db).empty());
    ProjectRecord r = southRoom();
    model::setText(r.IsolName[1], "Вата", model::kIsolNameWidth);
    model::setText(r.FenName[1], "Окно", model::kFenNameWidth);
    model::setText(r.CityName, "Город", model::kCityNameWidth);
    const ShownProject s = showProject(r, t, "x.rcf");
    EXPECT_EQ(s.caches.isol[1], (IsolData{60, 0.05}));
    EXPECT_EQ(s.caches.fen[1], (FenData{3.0, 0.7}));
    EXPECT_EQ(s.caches.city, (CityData{50, 30, 40}));
    // The list's entry, spaces and all, finds the same row.
    Caches c;
    // This fills slot 0 of a fresh Caches, so the lookup depends only on the list entry's text and
    // not on the project record.
    FillIsolData(c, t.isol, 0, t.isol.entries()[1]);
    EXPECT_EQ(c.isol[0], (IsolData{60, 0.05}));
}

TEST_F(ShowProject, PositionsOutsideTheirListsCannotBeShown) {
    RefTables t;
    ASSERT_TRUE(t.loadAll(standardDb()).empty());
    const struct {
        void (*damage)(ProjectRecord&);
        const char* field;
    } cases[] = {
        // Named by the Russian label of the view's row, never the record's name.
        {[](ProjectRecord& r) { r.IntPos[6] = 7; }, "поля «Тип ограждения (пол)»: 7"},
        {[](ProjectRecord& r) { r.IntPos[5] = 5; }, "поля «Тип ограждения (потолок)»: 5"},
        {[](ProjectRecord& r) { r.IntPos[0] = 4; }, "поля «Тип ограждения (стены 5 и 6)»"},
        {[](ProjectRecord& r) { r.IntPos[2] = 4; }, "поля «Тип ограждения (стена 2)»"},
        {[](ProjectRecord& r) { r.RoomConstr = 3; }, "поля «Конструкция помещения»: 3"},
        {[](ProjectRecord& r) { r.RoomLayout = -1; }, "поля «Конфигурация помещения»"},
        {[](ProjectRecord& r) { r.InstPlace[8] = 7; }, "поля «Место установки (проём 8)»"},
        {[](ProjectRecord& r) { r.MiscDetFlag = 3; }, "«Эксплуатационные теплопритоки: подробно»"},
        {[](ProjectRecord& r) { r.Utopia = 2; }, "поля «Полушарие»: 2 (допустимо от 0 до 1)"},
        {[](ProjectRecord& r) { r.Cracks = 9; }, "поля «Инфильтрация»"},
    };
    // Each case starts from a default record, so exactly one field is out of its list when
    // showProject is called.
    for (const auto& c : cases) {
        ProjectRecord r;
        c.damage(r);
        try {
            (void)showProject(r, t, "/home/u/room.rcf");
            ADD_FAILURE() << c.field << " was shown";
        } catch (const DataError& e) {
            const std::string text = e.what();
            // rfind with position 0 can only match at the start. The error text must therefore
            // begin with the file path and a newline, before the field's label.
            EXPECT_EQ(text.rfind("/home/u/room.rcf\n", 0), 0u) << text;
            EXPECT_NE(text.find(c.field), std::string::npos) << text;
        }
    }
    ProjectRecord greyed; // a greyed check box is a state, not a fault
    greyed.SanNormFlag = 2;
    EXPECT_NO_THROW((void)showProject(greyed, t, "x"));
}

// Random records must either be shown and calculated without throwing anything but DataError, or
// be refused with DataError. Any other exception fails the test.
TEST_F(ShowProject, ForeignFilesEitherShowOrFailCleanly) {
    RefTables t;
    ASSERT_TRUE(t.loadAll(standardDb()).empty());
    // The fixed seed makes the 200 rounds the same on every run.
    std::mt19937 gen(7);
    int shown = 0;
    for (int round = 0; round < 200; ++round) {
        // Every other record with its lists in range, so that the numbers get shown.
        const ProjectRecord r = test::randomRecord(gen, round % 2 == 0);
        for (std::int16_t units : {0, 1}) {
            // Each record is tried in both unit systems, 400 attempts in all. The calculation's
            // result is ignored; only that it returns matters.
            try {
                const ShownProject s = showProject(r, t, "f");
                calc::ResultTable table;
                (void)calc::RunCalculation(s.calcInput(units), table);
                ++shown;
            } catch (const DataError&) {
            }
        }
    }
    // This guards against a generator whose every record is refused, which would leave the
    // calculation untested.
    EXPECT_GT(shown, 0);
}

TEST_F(ShowProject, CliCalcPrintsTheCellsTheResultsViewShows) {
    const std::string db = standardDb();
    const std::string file = (dir / "south.rcf").string();
    model::writeProjectFile(file, southRoom());

    const CliRun json = runCalcCli({"calc", file, "--db", db, "--json"});
    ASSERT_EQ(json.code, 0) << json.err;
    const auto cells = nlohmann::json::parse(json.out);
    // The JSON is one object of 62 cells, each a string as the view shows it. Cells the view
    // leaves blank, such as wall 0 and service, come out as empty strings rather than missing
    // keys.
    EXPECT_EQ(cells.size(), 62u);
    EXPECT_EQ(cells["gain wall 1"], "1667.4");
    EXPECT_EQ(cells["gain wall 0"], "");
    EXPECT_EQ(cells["ratio total"], "100");
    EXPECT_EQ(cells["gains"], "Теплоприток (Вт)");
    EXPECT_EQ(cells["rloads"], "Тепл. нагрузка (Вт)");
    EXPECT_EQ(cells["gain service"], "");

    const CliRun us = runCalcCli({"calc", file, "--db", db, "--json", "--units", "us"});
    ASSERT_EQ(us.code, 0) << us.err;
    const auto usCells = nlohmann::json::parse(us.out);
    EXPECT_EQ(usCells["rloads"], "Тепл. нагрузка (BTU/h)");
    // Switching to US units changes both the header's unit and the number in the wall-1 cell.
    EXPECT_NE(usCells["gain wall 1"], "1667.4");

    // Without --json the same cells print as a table with the view's row labels.
    const CliRun table = runCalcCli({"calc", file, "--db", db});
    ASSERT_EQ(table.code, 0);
    EXPECT_NE(table.out.find("Через стену 1"), std::string::npos);
    EXPECT_NE(table.out.find("1667.4"), std::string::npos);
    EXPECT_NE(table.out.find("Суммарная"), std::string::npos);
}

TEST_F(ShowProject, CliCalcExitStatuses) {
    const std::string db = standardDb();
    const std::string good = (dir / "good.rcf").string();
    model::writeProjectFile(good, southRoom());
    ProjectRecord r = southRoom();
    r.IntPos[6] = 7;
    const std::string damaged = (dir / "damaged.rcf").string();
    model::writeProjectFile(damaged, r);
    r = southRoom();
    r.RoomTemp = -200; // stored by a foreign program; the moist-air formulas fail
    const std::string failing = (dir / "failing.rcf").string();
    model::writeProjectFile(failing, r);
    const std::string missing = (dir / "missing.rcf").string();

    // Exit code 4 is a database that cannot be opened, whether it is named with --db or looked for
    // in the default place.
    EXPECT_EQ(runCalcCli({"calc", good, "--db", (dir / "no.mdb").string()}).code, 4);
    EXPECT_EQ(runCalcCli({"calc", good}).code, 4); // no brumalo.mdb in the program folder
    // Exit code 1 is a command line the CLI rejects: an unknown units name, or no project file.
    EXPECT_EQ(runCalcCli({"calc", good, "--db", db, "--units", "metric"}).code, 1);
    EXPECT_EQ(runCalcCli({"calc", "--db", db}).code, 1);

    const CliRun d = runCalcCli({"calc", damaged, "--db", db});
    EXPECT_EQ(d.code, 3);
    EXPECT_NE(d.err.find(damaged), std::string::npos);
    EXPECT_NE(d.err.find("«Тип ограждения (пол)»"), std::string::npos);
    // Exit code 2 is a project file that does not exist. Exit code 3 is a damaged record, and exit
    // code 5 is a calculation that fails. Texts for 3 and 5 name the file on stderr.
    EXPECT_EQ(runCalcCli({"calc", missing, "--db", db}).code, 2);
    const CliRun f = runCalcCli({"calc", failing, "--db", db});
    EXPECT_EQ(f.code, 5);
    EXPECT_NE(f.err.find(failing), std::string::npos);

    // Every file is processed; the status is the worst.
    const CliRun all = runCalcCli({"calc", missing, good, damaged, "--db", db, "--json"});
    // Here the missing file (2), the good file (0) and the damaged file (3) give 3. Only the good
    // file is calculated, so stdout holds a single JSON line.
    EXPECT_EQ(all.code, 3);
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 1);

    // A table that fails to load is reported and the calculation goes on.
    const std::string noIsol =
        makeDb("noisol.mdb",
               {"CREATE TABLE fen (name TEXT, u REAL, shgc REAL)",
                "CREATE TABLE city (name TEXT, geolat INTEGER, hwtemp INTEGER, hwhum INTEGER)"});
    // The database has no isol table and a fen table whose columns differ from the others. Both
    // loads are reported on stderr, one line each, and the calculation still exits with 0.
    const CliRun partial = runCalcCli({"calc", good, "--db", noIsol, "--json"});
    EXPECT_EQ(partial.code, 0);
    EXPECT_NE(partial.err.find(" - ISOL\n"), std::string::npos) << partial.err;
    EXPECT_NE(partial.err.find(" - FEN\n"), std::string::npos);
}
