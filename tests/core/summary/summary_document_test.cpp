// The summary as the program edits it, without a window: each edit keeps the
// file's contents and the results table in step, and the rooms' paths are
// stored absolute while the summary has no name and relative to its folder
// once saved.
#include "model/errors.h"
#include "model/project_file.h"
#include "os/os.h"
#include "shipped_tables.h"
#include "summary/summary.h"
#include "temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace brumalo;
using summary::Column;
namespace fs = std::filesystem;

using test::shippedTables;

namespace {

const std::string kOffice = BRUMALO_SOURCE_DIR "/docs/examples/office.rcf";
const std::string kOfficeWarnings = BRUMALO_SOURCE_DIR "/docs/examples/office-warnings.rcf";

// A building folder: "a.rcf" (the office), "b.rcf" (the office with
// warnings) and "этаж 2/c.rcf" (the office again).
class SummaryDocument : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        fs::create_directories(os::pathFromUtf8(path("этаж 2")));
        fs::copy_file(os::pathFromUtf8(kOffice), os::pathFromUtf8(a()));
        fs::copy_file(os::pathFromUtf8(kOfficeWarnings), os::pathFromUtf8(b()));
        fs::copy_file(os::pathFromUtf8(kOffice), os::pathFromUtf8(c()));
    }
    // The absolute path of a file in the folder, as the summary keeps it.
    std::string file(const std::string& name) const { return summary::absolutePath(path(name)); }
    std::string a() const { return file("a.rcf"); }
    std::string b() const { return file("b.rcf"); }
    std::string c() const { return file("этаж 2/c.rcf"); }
    std::string stored(const summary::Summary& s) const {
        std::string text;
        for (const summary::Room& room : s.document().rooms)
            text += room.label + "=" + room.path + ";";
        return text;
    }
};

// The document's rooms and the table's rows are the same rooms in the same
// order: the same labels, each row holding the absolute path of its room.
void expectInStep(const summary::Summary& s) {
    const auto& rooms = s.document().rooms;
    const auto& rows = s.table().rows();
    ASSERT_EQ(rooms.size(), rows.size());
    for (std::size_t k = 0; k < rooms.size(); ++k) {
        EXPECT_EQ(rooms[k].label, rows[k].label) << k;
        EXPECT_EQ(summary::pathKey(summary::resolveRoomPath(s.path(), rooms[k].path)),
                  summary::pathKey(rows[k].path))
            << k;
    }
    EXPECT_EQ(s.table().totals().rooms, static_cast<int>(rows.size()));
}

std::optional<double> load(const summary::Summary& s, std::size_t row) {
    return s.table().rows().at(row).number(Column::CoolingLoad);
}

} // namespace

TEST_F(SummaryDocument, EditsKeepTheFileAndTheTableInStep) {
    summary::Summary s(shippedTables(), 0);
    EXPECT_FALSE(s.isDirty());
    // A file listed already, or named twice in one go, is skipped.
    const std::string aAgain = path("этаж 2/../a.rcf");
    EXPECT_EQ(s.add({a(), b(), aAgain}), std::vector<std::string>{aAgain});
    EXPECT_EQ(s.add({b()}), std::vector<std::string>{b()});
    expectInStep(s);
    EXPECT_TRUE(s.isDirty());
    EXPECT_EQ(stored(s), "a=" + a() + ";b=" + b() + ";");
    const auto office = load(s, 0);
    const auto withWarnings = load(s, 1);
    ASSERT_TRUE(office && withWarnings);
    EXPECT_NE(*office, *withWarnings);

    // Moved: both follow, a move past either end does nothing.
    EXPECT_EQ(s.move(1, -1), std::optional<std::size_t>{0});
    EXPECT_EQ(s.move(0, -1), std::nullopt);
    EXPECT_EQ(s.move(1, +1), std::nullopt);
    EXPECT_EQ(s.move(7, -1), std::nullopt);
    expectInStep(s);
    EXPECT_EQ(load(s, 0), withWarnings);

    s.relabel(0, "Переговорная");
    expectInStep(s);
    EXPECT_EQ(s.document().rooms[0].label, "Переговорная");

    (void)s.add({c()});
    s.remove({2, 0, 2, 9});
    expectInStep(s);
    EXPECT_EQ(stored(s), "a=" + a() + ";");
    EXPECT_EQ(s.table().totals().number(Column::CoolingLoad), office);
}

TEST_F(SummaryDocument, TheFactorIsTakenOnlyInRange) {
    summary::Summary s(shippedTables(), 0);
    (void)s.add({a()});
    const auto total = *s.table().totals().number(Column::CoolingLoad);
    const struct {
        const char* typed;
        bool changed;
        bool refused;
        const char* factor; // the factor text afterwards
    } cases[] = {
        {" 0,85 ", true, false, "0.85"}, {"0.85", false, false, "0.85"},
        {"1.5", false, true, "0.85"},    {"abc", false, true, "0.85"},
        {"", false, true, "0.85"},       {"0.1", true, false, "0.1"},
    };
    for (const auto& c : cases) {
        const summary::FactorEdit edit = s.setFactorText(c.typed);
        EXPECT_EQ(edit.changed, c.changed) << c.typed;
        EXPECT_EQ(!edit.problem.empty(), c.refused) << c.typed;
        EXPECT_EQ(s.document().factorText, c.factor) << c.typed;
        EXPECT_EQ(s.table().totals().factor, s.document().factor()) << c.typed;
    }
    EXPECT_NEAR(*s.table().totals().systemLoad, 0.1 * total, 0.05 + 1e-9);
}

// Absolute while untitled; saved, relative to the summary's folder; saved
// again in the same place, as stored; saved in another folder, rebased.
TEST_F(SummaryDocument, PathsAreStoredRelativeToWhereTheSummaryIsSaved) {
    summary::Summary s(shippedTables(), 0);
    (void)s.add({a(), c()});
    EXPECT_EQ(stored(s), "a=" + a() + ";c=" + c() + ";");

    s.saveAs(path("здание.rcs"));
    EXPECT_EQ(s.path(), file("здание.rcs"));
    EXPECT_FALSE(s.isDirty());
    EXPECT_EQ(stored(s), "a=a.rcf;c=этаж 2/c.rcf;");
    EXPECT_NE(test::readAll(s.path()).find("room\tc\tэтаж 2/c.rcf\n"), std::string::npos);
    // Added once named: stored relative at once.
    (void)s.add({b()});
    EXPECT_EQ(s.document().rooms.back().path, "b.rcf");
    expectInStep(s);

    s.saveAs(path("этаж 2/копия.rcs"));
    EXPECT_EQ(stored(s), "a=../a.rcf;c=c.rcf;b=../b.rcf;");
    expectInStep(s);

    // Reopened: the rooms found from the summary's folder, the file's lines
    // not understood told and kept.
    test::writeAll(file("здание.rcs"), "Brumalo summary 1\nroom\tX\t./этаж 2/../a.rcf\nчто-то\n");
    summary::Summary again(shippedTables(), 0);
    const auto problems = again.open(file("здание.rcs"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 3);
    EXPECT_EQ(again.table().rows().at(0).path, a());
    EXPECT_EQ(again.table().totals().missing, 0);
    // Saved in its own place the stored path stays as written; elsewhere it
    // is stored anew.
    (void)again.setFactorText("0.9");
    again.saveAs(file("здание.rcs"));
    EXPECT_EQ(stored(again), "X=./этаж 2/../a.rcf;");
    again.saveAs(file("этаж 2/здание.rcs"));
    EXPECT_EQ(stored(again), "X=../a.rcf;");
}

TEST_F(SummaryDocument, AFailedSaveOrOpenKeepsEverything) {
    summary::Summary s(shippedTables(), 0);
    (void)s.add({a()});
    const summary::Document before = s.document();
    EXPECT_ANY_THROW(s.saveAs(file("нет папки/здание.rcs")));
    EXPECT_TRUE(s.path().empty());
    EXPECT_TRUE(s.isDirty());
    EXPECT_EQ(s.document(), before);

    test::writeAll(file("битый.rcs"), "not a summary");
    EXPECT_ANY_THROW((void)s.open(file("битый.rcs")));
    EXPECT_ANY_THROW((void)s.open(file("нет.rcs")));
    EXPECT_TRUE(s.path().empty());
    EXPECT_EQ(s.document(), before);
    expectInStep(s);
}

// A summary recovered from its copy's text: under its own path, whose folder
// its relative room paths start from, changed, nothing written; a text that
// is no summary leaves the summary as it was.
TEST_F(SummaryDocument, RestoredFromItsTextUnderItsPathChanged) {
    summary::Summary s(shippedTables(), 0);
    EXPECT_ANY_THROW((void)s.recover("not a summary", file("здание.rcs")));
    EXPECT_TRUE(s.path().empty());
    EXPECT_FALSE(s.isDirty());

    (void)s.recover("Brumalo summary 1\nfactor\t0.9\nroom\tОфис\tэтаж 2/c.rcf\n",
                    file("здание.rcs"));
    EXPECT_EQ(s.path(), file("здание.rcs"));
    EXPECT_TRUE(s.isDirty());
    EXPECT_FALSE(fs::exists(os::pathFromUtf8(file("здание.rcs"))));
    ASSERT_EQ(s.table().rows().size(), 1u);
    EXPECT_EQ(summary::pathKey(s.table().rows()[0].path), summary::pathKey(c()));
    EXPECT_EQ(s.document().factorText, "0.9");
    expectInStep(s);
    // Never saved: an edit undone leaves it changed.
    s.relabel(0, "Переговорная");
    EXPECT_TRUE(s.undo());
    EXPECT_TRUE(s.isDirty());

    // Untitled: the paths are absolute and stay so.
    summary::Summary untitled(shippedTables(), 0);
    (void)untitled.recover("Brumalo summary 1\nroom\tA\t" + a() + "\n", std::nullopt);
    EXPECT_TRUE(untitled.path().empty());
    EXPECT_TRUE(untitled.isDirty());
    EXPECT_EQ(untitled.table().totals().missing, 0);
}

// A room's file changed on disk, named in any form of its path: its rows run
// again, the others not; a file the summary does not list changes nothing.
TEST_F(SummaryDocument, RoomsChangedRunTheirRowsAgain) {
    summary::Summary s(shippedTables(), 0);
    (void)s.add({a(), b()});
    const auto office = load(s, 0);
    const auto withWarnings = load(s, 1);
    test::writeAll(a(), test::readAll(kOfficeWarnings));
    test::writeAll(b(), "not a project");
    EXPECT_FALSE(s.roomsChanged({c(), file("нет.rcf")}));
    EXPECT_EQ(load(s, 0), office);
    EXPECT_TRUE(s.roomsChanged({path("этаж 2/../a.rcf")}));
    EXPECT_EQ(load(s, 0), withWarnings);
    EXPECT_EQ(load(s, 1), withWarnings); // not named: as it was
    EXPECT_EQ(s.table().totals().missing, 0);
}

// All the rooms run again in another unit system, in a new table; a view
// still holding the old table keeps it whole until it lets go.
TEST_F(SummaryDocument, RerunMakesANewTableAndLeavesTheOldOneWhole) {
    summary::Summary s(shippedTables(), 0);
    (void)s.add({a(), b()});
    const std::shared_ptr<summary::SummaryTable> shown = s.sharedTable();
    s.rerun(1);
    EXPECT_EQ(s.table().unitSystem(), 1);
    EXPECT_NE(&s.table(), shown.get());
    EXPECT_EQ(shown->unitSystem(), 0);
    EXPECT_EQ(shown->rows().size(), 2u);
    expectInStep(s);
    EXPECT_NE(load(s, 0), shown->rows()[0].number(Column::CoolingLoad));
}

TEST(SummaryPaths, OneKeyForEveryFormOfAPath) {
    const std::string here = summary::pathKey(".");
    EXPECT_EQ(summary::pathKey("x/./y/../z.rcf"), here + "/x/z.rcf");
    EXPECT_EQ(summary::pathKey("x/"), here + "/x");
    EXPECT_EQ(summary::pathKey(here + "/x/z.rcf"), here + "/x/z.rcf");
    EXPECT_EQ(summary::pathKey(summary::absolutePath("x/../z.rcf")), here + "/z.rcf");
}

// Every edit is one step named for the user; undo and redo walk the steps
// with the file's contents and the table in step, and the summary is changed
// exactly when it is not where it was saved — also when it was saved in
// another folder between the steps.
TEST_F(SummaryDocument, EditsAreUndoneAndRedoneOneStepEach) {
    summary::Summary s(shippedTables(), 0);
    (void)s.add({a(), b(), c()});
    (void)s.add({a()}); // only a room already listed: no step
    EXPECT_EQ(s.undoLabel(), "Добавить 3 помещения");
    s.saveAs(path("этаж 2/здание.rcs"));
    EXPECT_FALSE(s.isDirty());

    s.relabel(0, "Офис 101");
    s.move(0, 1);
    ASSERT_TRUE(s.setFactorText("0,8").changed);
    s.remove({2});
    struct Step {
        const char* label;
        std::string rooms; // labels, in order
        std::string factor;
    } const steps[] = {
        {"Удалить помещение «c»", "b,Офис 101,", "0.8"},
        {"Коэффициент одновременности", "b,Офис 101,c,", "0.8"},
        {"Переместить «Офис 101»", "b,Офис 101,c,", "1"},
        {"Переименовать «a»", "Офис 101,b,c,", "1"},
    };
    auto labels = [&] {
        std::string text;
        for (const summary::Room& room : s.document().rooms)
            text += room.label + ",";
        return text;
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        EXPECT_EQ(labels(), step.rooms);
        EXPECT_EQ(s.document().factorText, step.factor);
        expectInStep(s);
        EXPECT_TRUE(s.isDirty());
        EXPECT_EQ(s.undoLabel(), step.label);
        ASSERT_TRUE(s.undo());
    }
    EXPECT_EQ(labels(), "a,b,c,");
    EXPECT_FALSE(s.isDirty()); // back where it was saved
    expectInStep(s);
    // The rooms are stored relative to the summary's folder, as before.
    EXPECT_EQ(stored(s), "a=../a.rcf;b=../b.rcf;c=c.rcf;");

    ASSERT_TRUE(s.undo());
    EXPECT_TRUE(s.document().rooms.empty());
    EXPECT_TRUE(s.isDirty());
    EXPECT_FALSE(s.undo());

    ASSERT_TRUE(s.redo());
    ASSERT_TRUE(s.redo());
    EXPECT_EQ(s.redoLabel(), "Переместить «Офис 101»");
    EXPECT_EQ(labels(), "Офис 101,b,c,");
    EXPECT_EQ(load(s, 0), load(s, 2)); // the rooms run again: a and c are the same office

    s.remove({0, 1}); // a new edit: what could be redone is gone
    EXPECT_FALSE(s.canRedo());
    EXPECT_EQ(s.undoLabel(), "Удалить 2 помещения");
}

TEST(SummaryLabels, RoomCountsInTheirRussianForm) {
    // Through the edits' labels: adding n rooms that do not exist (they are
    // listed with their reason, as the program lists them).
    struct Case {
        std::size_t n;
        const char* label;
    } const cases[] = {{1, "Добавить 1 помещение"},    {2, "Добавить 2 помещения"},
                       {5, "Добавить 5 помещений"},    {11, "Добавить 11 помещений"},
                       {21, "Добавить 21 помещение"},  {112, "Добавить 112 помещений"},
                       {104, "Добавить 104 помещения"}};
    for (const Case& c : cases) {
        summary::Summary s(shippedTables(), 0);
        std::vector<std::string> paths;
        for (std::size_t k = 0; k < c.n; ++k)
            paths.push_back("/нет такой папки/" + std::to_string(k) + ".rcf");
        (void)s.add(paths);
        EXPECT_EQ(s.undoLabel(), c.label);
    }
}

TEST_F(SummaryDocument, ADuplicateIsANewFileListedAfterItsRoom) {
    summary::Summary s(shippedTables(), 0);
    (void)s.add({a(), c()});
    s.relabel(0, "Офис");
    EXPECT_EQ(s.duplicate(0), 1u);
    EXPECT_EQ(s.duplicate(0), 1u) << "the first copy's name is taken: a second name";
    expectInStep(s);
    EXPECT_EQ(stored(s), "Офис=" + a() + ";Офис (копия)=" + file("a (копия 2).rcf") +
                             ";Офис (копия)=" + file("a (копия).rcf") + ";c=" + c() + ";");
    EXPECT_EQ(test::readAll(file("a (копия).rcf")), test::readAll(a()));
    EXPECT_EQ(load(s, 1), load(s, 0));
    EXPECT_EQ(s.undoLabel(), "Дублировать «Офис»");
    ASSERT_TRUE(s.undo());
    expectInStep(s);
    EXPECT_EQ(s.document().rooms.size(), 3u);
    EXPECT_TRUE(fs::exists(os::pathFromUtf8(file("a (копия 2).rcf")))) << "the copy stays";

    // A room whose file is gone cannot be copied, and nothing changes.
    fs::remove(os::pathFromUtf8(c()));
    const std::string before = stored(s);
    EXPECT_THROW((void)s.duplicate(2), FileError);
    EXPECT_EQ(stored(s), before);
}

TEST_F(SummaryDocument, AnEditAcrossRoomsIsOneStepOfItsFiles) {
    summary::Summary s(shippedTables(), 0);
    (void)s.add({a(), b(), c()});
    const auto loadBefore = load(s, 0);
    auto edit = [](const std::string& file, std::int32_t people) {
        summary::RoomChange e{file, model::readProjectFile(file), {}, {}, {}, {}};
        e.after = e.before;
        e.after.People = people;
        return e;
    };
    const auto aBefore = model::readProjectFile(a());
    // A file that cannot be written is named; the others are still written.
    fs::create_directories(os::pathFromUtf8(path("папка.rcf")));
    auto toFolder = edit(a(), 42);
    toFolder.path = file("папка.rcf");
    auto failures = s.editRooms({edit(a(), 40), edit(c(), 41), toFolder},
                                "Количество людей у 3 помещений");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("папка.rcf"), std::string::npos) << failures[0];
    EXPECT_EQ(model::readProjectFile(a()).People, 40);
    EXPECT_EQ(model::readProjectFile(c()).People, 41);
    EXPECT_NE(load(s, 0), loadBefore) << "the row ran again";
    EXPECT_EQ(s.undoLabel(), "Количество людей у 3 помещений");

    ASSERT_TRUE(s.undo());
    EXPECT_TRUE(s.stepProblems().empty());
    EXPECT_EQ(model::readProjectFile(a()), aBefore);
    EXPECT_EQ(load(s, 0), loadBefore);
    ASSERT_TRUE(s.redo());
    EXPECT_EQ(model::readProjectFile(a()).People, 40);

    // A file changed after the edit is not put back: it keeps the user's work.
    auto changed = model::readProjectFile(c());
    changed.People = 7;
    model::writeProjectFile(c(), changed);
    ASSERT_TRUE(s.undo());
    ASSERT_EQ(s.stepProblems().size(), 1u);
    EXPECT_NE(s.stepProblems()[0].find("c.rcf"), std::string::npos);
    EXPECT_EQ(model::readProjectFile(c()).People, 7);
    EXPECT_EQ(model::readProjectFile(a()), aBefore) << "the other file is put back";

    // A new step after an undo drops the edit that could have been redone.
    s.relabel(0, "Офис");
    EXPECT_FALSE(s.canRedo());
    ASSERT_TRUE(s.undo());
    EXPECT_EQ(model::readProjectFile(a()), aBefore);
}
