/*
 * Tests the "set" command, which applies every NAME=VALUE given to every project file given. A
 * field is named by its record name (WallLength[1]) or by its caption, and each file and field
 * gets a line with the old and the new value. A wrong name or value changes no file. A file that
 * cannot be read or written is named, and the others are still written. SetUp writes two records
 * with equal opposite walls: office at 5000 by 3000, and store with walls 1 and 3 at 6000.
 */
#include "cli_runner.h"
#include "model/project_file.h"
#include "model/text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

using namespace brumalo;

namespace {

test::CliRun run(std::vector<std::string> args) {
    return test::runCli(std::move(args));
}

} // namespace

class CliSet : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        model::ProjectRecord r;
        // Walls 1 to 4 sit at positions 1..4; walls 1 and 3 are equal, and so are walls 2 and 4.
        r.WallLength = {0, 5000, 3000, 5000, 3000};
        office = path("office.rcf");
        store = path("склад.rcf");
        model::writeProjectFile(office, r);
        // Store already has wall 1 at 6000, so setting it to 6000 there is reported as no change.
        r.WallLength[1] = r.WallLength[3] = 6000;
        model::writeProjectFile(store, r);
    }
    std::string office, store;
};

// Both settings reach both files, though the caption-named one comes after store on the command
// line. The lines follow the files' order, then the settings'. Setting wall 1 also sets wall 3,
// and the caption's value is stored as position 2 in IntPos[6].
TEST_F(CliSet, ChangesEveryFileAndSaysWhat) {
    const test::CliRun set = run(
        {"set", office, "WallLength[1]=6000", store, "Тип ограждения (пол)=Внешнее (на грунте)"});
    ASSERT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(set.err, "");
    EXPECT_EQ(set.out, office + ": Длина стены 1 5000 мм → 6000 мм\n" + office +
                           ": Тип ограждения (пол) Внутреннее → Внешнее (на грунте)\n" + store +
                           ": Длина стены 1 6000 мм → 6000 мм (без изменений)\n" + store +
                           ": Тип ограждения (пол) Внутреннее → Внешнее (на грунте)\n");
    for (const std::string& f : {office, store}) {
        const model::ProjectRecord r = model::readProjectFile(f);
        EXPECT_EQ(r.WallLength[1], 6000);
        EXPECT_EQ(r.WallLength[3], 6000); // the rectangular plan's opposite wall
        EXPECT_EQ(r.IntPos[6], 2);
    }
}

// A wrong name or value changes no file; an unreadable or unwritable file
// is named and the others are still written; names need the database.
TEST_F(CliSet, ExitStatusesAsCalcs) {
    // A byte-for-byte copy of office: every failing case below must leave it exactly so.
    const std::string before = test::readAll(office);
    const std::string missing = path("нет.rcf");
    const std::string db = standardDb();
    const struct {
        std::vector<std::string> args;
        int code;
        const char* err; // a part of the error stream
    } cases[] = {
        {{"set", office, "WallLenght[1]=6000"}, 1, "неизвестное поле «WallLenght[1]»"},
        {{"set", office, "WallHeight=1000"}, 1, "не меньше 2000 мм"},
        {{"set", office, store, "WallLength[3]=4000"}, 1, "равна стене 1"},
        {{"set", office, "RoomTemp=тепло"}, 1, "не число"},
        {{"set", office}, 1, "ИМЯ=ЗНАЧЕНИЕ"},
        {{"set", "CityName=Южный"}, 1, "ИМЯ=ЗНАЧЕНИЕ"},
        {{"set", office, "CityName=Атлантида", "--db", db}, 1, "нет в таблице городов"},
        {{"set", office, "CityName=Южный", "--db", path("нет.mdb")}, 4, "базу данных"},
        {{"set", office, "CityName=Южный"}, 4, "базу данных"}, // no database beside the program
        {{"set", missing, office, "WallHeight=1000"}, 1, "не меньше 2000 мм"},
    };
    for (const auto& c : cases) {
        const test::CliRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.back() << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(test::readAll(office), before) << c.args.back();
    }

    // Store is made read-only so writing it fails while office is still written.
    test::makeReadOnly(os::pathFromUtf8(store));
    const test::CliRun partly =
        run({"set", missing, store, office, "CityName=Южный", "Safety=10", "--db", db});
    EXPECT_EQ(partly.code, 2);
    EXPECT_NE(partly.err.find(missing), std::string::npos) << partly.err;
    EXPECT_NE(partly.err.find(store), std::string::npos) << partly.err;
    EXPECT_EQ(partly.out, office + ": Город (параметры по умолчанию) → Южный\n" + office +
                              ": Коэффициент запаса 0 % → 10 %\n");
    // The stored city name is compared after model::trimRight.
    EXPECT_EQ(model::trimRight(model::readProjectFile(office).CityName), "Южный");
    EXPECT_EQ(model::readProjectFile(store).Safety, 0);
}
