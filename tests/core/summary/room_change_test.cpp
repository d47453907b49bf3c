/*
 * Checks how one input's value is planned and then written across several room project files.
 * planChange reads each named path and returns one RoomChange per path, in the order given. Each
 * entry holds the record before and after, the old and new value texts, and any problem; nothing
 * is written at this stage. writeChanges then writes the planned files and reports which were
 * written and which failed. The fixture makes three rooms with wall heights 2500, 2600 and 2700
 * and makes the last one read-only, so each test sees a file that changes, one already holding the
 * value and one that cannot be written.
 */
#include "summary/room_change.h"

#include "model/project_file.h"
#include "os/os.h"
#include "refdb/ref_table.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace brumalo;
using namespace brumalo::summary;

class RoomChange_ : public TempFolder {
protected:
    // Three rooms of different heights; the third one read-only.
    void SetUp() override {
        TempFolder::SetUp();
        for (int k = 0; k < 3; ++k) {
            model::ProjectRecord r;
            r.WallHeight = 2500 + 100 * k;
            files.push_back(path("комната " + std::to_string(k) + ".rcf"));
            model::writeProjectFile(files.back(), r);
        }
        // Made read-only only after writing, so the plan can still read its record while the later
        // write fails.
        test::makeReadOnly(os::pathFromUtf8(files[2]));
    }
    std::string bytesOf(const std::string& file) const { return test::readAll(file); }

    std::vector<std::string> files;
};

TEST_F(RoomChange_, PlansEveryFileThenWritesThoseItChanges) {
    std::vector<std::string> all = files;
    // A path with no file behind it still gets its own plan entry, whose problem text names that
    // path.
    all.push_back(path("нет такой.rcf"));
    const std::string missing = all.back();
    // Raw bytes rather than the record, so the later comparison proves the unchanged file was not
    // rewritten at all.
    const std::string untouched = bytesOf(files[1]);

    // files[1] already holds the value.
    const auto plan =
        planChange(all, *model::findInput("Высота"), "2600", model::kInternational, nullptr);
    // Four entries: the three rooms plus the missing path, in the order given.
    ASSERT_EQ(plan.size(), 4u);
    EXPECT_EQ(plan[0].oldText, "2500 мм");
    EXPECT_EQ(plan[0].newText, "2600 мм");
    EXPECT_TRUE(plan[0].changes());
    EXPECT_FALSE(plan[1].changes());
    EXPECT_TRUE(plan[2].changes());
    ASSERT_TRUE(plan[3].problem);
    EXPECT_NE(plan[3].problem->find(missing), std::string::npos) << *plan[3].problem;
    EXPECT_FALSE(plan[3].changes());
    // Nothing is written by the plan.
    EXPECT_EQ(model::readProjectFile(files[0]).WallHeight, 2500);

    const ChangeResult result = writeChanges(plan);
    // files[1] needs no change and files[2] is read-only, so files[0] is the only one written.
    EXPECT_EQ(result.written, std::vector<std::string>{files[0]});
    ASSERT_EQ(result.failed.size(), 1u);
    EXPECT_NE(result.failed[0].find(files[2]), std::string::npos) << result.failed[0];
    EXPECT_EQ(model::readProjectFile(files[0]).WallHeight, 2600);
    EXPECT_EQ(bytesOf(files[1]), untouched);
    // The failed write keeps the read-only file's old height of 2700.
    EXPECT_EQ(model::readProjectFile(files[2]).WallHeight, 2700); // left whole
    // No temporary file is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator{}),
              3);
}

// Three kinds of refusal: below a lower limit, not a number, and a city absent from the loaded
// tables. Each must put a problem on every file and keep after equal to before.
TEST_F(RoomChange_, ARefusedValueWritesNothing) {
    const struct {
        const char* input;
        const char* value;
        const char* problem;
    } cases[] = {
        {"Высота", "1000", "не меньше 2000 мм"},
        {"RoomTemp", "жарко", "не число"},
        {"Город", "Атлантида", "нет в таблице городов"},
    };
    // The city check needs the reference tables; loadAll's result is expected empty when every
    // table loads.
    refdb::RefTables tables;
    ASSERT_TRUE(tables.loadAll(standardDb()).empty());
    std::vector<std::string> before;
    for (const std::string& f : files)
        before.push_back(bytesOf(f));
    for (const auto& c : cases) {
        const auto plan =
            planChange(files, *model::findInput(c.input), c.value, model::kInternational, &tables);
        for (const RoomChange& change : plan) {
            ASSERT_TRUE(change.problem) << c.input;
            EXPECT_NE(change.problem->find(c.problem), std::string::npos) << *change.problem;
            EXPECT_EQ(change.after, change.before);
            EXPECT_EQ(change.newText, change.oldText);
        }
        const ChangeResult result = writeChanges(plan);
        EXPECT_TRUE(result.written.empty());
        EXPECT_TRUE(result.failed.empty());
    }
    for (std::size_t k = 0; k < files.size(); ++k)
        EXPECT_EQ(bytesOf(files[k]), before[k]);
}

// In American units the typed 80 is inches: 80 × 25.4 = 2032 mm, and both WallLength[2] and
// WallLength[4] must end up with that length.
TEST_F(RoomChange_, AWallOfARectangularRoomMovesItsOpposite) {
    const auto plan =
        planChange({files[0]}, *model::findInput("Длина стены 2"), "80", model::kAmerican, nullptr);
    ASSERT_FALSE(plan[0].problem);
    EXPECT_EQ(plan[0].newText, "80 in");
    ASSERT_TRUE(writeChanges(plan).failed.empty());
    const model::ProjectRecord r = model::readProjectFile(files[0]);
    EXPECT_EQ(r.WallLength[2], 2032);
    EXPECT_EQ(r.WallLength[4], 2032);
}

// One file named twice (also by another path) is planned once: writing it
// twice at once could leave either record.
TEST_F(RoomChange_, AFileNamedTwiceIsChangedOnce) {
    // The same file reached through a "." component, so that only a normalised comparison sees it
    // as a duplicate.
    const std::string again = os::utf8Of(dir / "." / os::pathFromUtf8("комната 0.rcf"));
    const auto plan = planChange({files[0], again}, *model::findInput("People"), "7",
                                 model::kInternational, nullptr);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_TRUE(plan[0].changes());
    ASSERT_TRUE(plan[1].problem);
    EXPECT_NE(plan[1].problem->find("дважды"), std::string::npos) << *plan[1].problem;
    // The duplicate entry carries a problem and is not written, so the file is written once and
    // ends with People 7.
    EXPECT_EQ(writeChanges(plan).written, std::vector<std::string>{files[0]});
    EXPECT_EQ(model::readProjectFile(files[0]).People, 7);
}
