/*
 * Tests the input catalogue: one entry per element of every editable record field, found again by
 * its caption or its record name, and used to set and show values. setInput either stores the text
 * converted to stored units and returns nothing, or returns a problem that begins with the input's
 * caption and leaves the record as it was. inputText shows a stored value back in the chosen
 * units. The last tests check that setting a value keeps the room plan: equal opposite walls for a
 * rectangular room, and a wall 3 no longer than wall 1 for an L-shaped one.
 */
#include "model/input_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace brumalo;
using namespace brumalo::model;

// Every element of every field is one input, in record order, and each is
// found again by its caption and by its record name: two inputs with one
// caption would make a schedule's column ambiguous.
TEST(InputCatalogue, EveryElementOnceFoundByCaptionAndName) {
    // A reference to the catalogue itself, so comparing addresses with what findInput returns
    // checks that lookups give the catalogue's own entries.
    const std::vector<Input>& all = inputs();
    // 3 lists, height, 4 walls, 7×4 enclosure fields, 6 solar shares,
    // 8×8 aperture fields, 21 regime fields.
    EXPECT_EQ(all.size(), 3u + 1 + 4 + 28 + 6 + 64 + 21);
    // Collects captions to detect a caption shared by two inputs.
    std::set<std::string> captions;
    for (const Input& in : all) {
        // insert reports false for a caption already present, so each repeat fails here and is
        // printed.
        EXPECT_TRUE(captions.insert(in.caption).second) << in.caption;
        EXPECT_EQ(findInput(in.caption), &in) << in.caption;
        EXPECT_EQ(findInput(in.name), &in) << in.name;
    }
    // The first and last names pin the catalogue to record order.
    EXPECT_EQ(all.front().name, "RoomConstr");
    EXPECT_EQ(all.back().name, "ProjectInfo");
}

// Lookups ignore case and extra spaces, take е for ё, and accept a record name with its element
// index. A wall or aperture array also needs an index within 1 to its count.
TEST(InputCatalogue, FindsByCaptionOrNameLoosely) {
    const struct {
        const char* name;
        const char* found; // the record name, or "" for none
    } cases[] = {
        {"Длина стены 1", "WallLength[1]"},
        {"  длина   СТЕНЫ 1 ", "WallLength[1]"},
        {"Количество слоев теплоизоляции (пол)", "IsolCount[6]"}, // е for ё
        {"Тип ограждения (стены 5 и 6)", "IntPos[0]"},
        {"Место установки (проём 3)", "InstPlace[3]"},
        {"wallLENGTH[4]", "WallLength[4]"},
        {"RoomTemp", "RoomTemp"},
        {"IsolName[6]", "IsolName[6]"},
        {"Город", "CityName"},
        {"Количество людей", "People"}, // a schedule's usual word
        {"высота помещения", "WallHeight"},
        {"WallLength", ""},    // an array needs its element
        {"WallLength[0]", ""}, // element 0 is not used
        {"RoomTemp[1]", ""},
        {"IsolName[7]", ""},
        {"Длина стены", ""},
        {"", ""},
    };
    // A null result is compared as an empty string, so rows expecting "" check that nothing is
    // found.
    for (const auto& c : cases) {
        const Input* in = findInput(c.name);
        EXPECT_EQ(in ? in->name : std::string(), c.found) << c.name;
    }
}

// Walls 1 and 2 and walls 3 and 4 use different number definitions, and the ceiling and the floor
// offer different lists.
TEST(InputCatalogue, DescribesEachKindFromTheViewsTables) {
    EXPECT_EQ(findInput("WallLength[1]")->number, &fields::WallLength);
    EXPECT_EQ(findInput("WallLength[3]")->number, &fields::LWallLength);
    const Input* ceiling = findInput("IntPos[5]");
    EXPECT_EQ(ceiling->type, InputType::List);
    EXPECT_EQ(ceiling->entries.size(), lists::IntPosCeiling.size());
    EXPECT_EQ(findInput("IntPos[6]")->entries.size(), lists::IntPosFloor.size());
    EXPECT_EQ(findInput("SanNormFlag")->type, InputType::CheckBox);
    EXPECT_EQ(findInput("FenName[2]")->table, RefTableKind::Fen);
    EXPECT_EQ(findInput("FenName[2]")->width, kFenNameWidth);
    EXPECT_EQ(findInput("ProjectInfo")->type, InputType::Text);
    EXPECT_EQ(findInput("ProjectInfo")->width, kInfoWidth);
}

// A value set and shown back, or refused with the record untouched.
TEST(InputCatalogue, SetsValuesOrNamesTheProblem) {
    const struct {
        const char* name;
        std::int16_t units;
        const char* text;
        const char* shown;   // inputText afterwards, in the same units
        const char* problem; // a part of the problem, or "" for none
    } cases[] = {
        {"Высота", kInternational, "3000", "3000 мм", ""},
        {"Высота", kInternational, " 3 000 мм ", "3000 мм", ""},
        {"Высота", kAmerican, "120", "120 in", ""}, // 3048 mm
        {"Высота", kAmerican, "120 in", "120 in", ""},
        {"RoomTemp", kInternational, "24,4", "24 °C", ""},
        {"RoomTemp", kInternational, "24.6", "25 °C", ""},
        {"RoomTemp", kAmerican, "77", "77 °F", ""},
        {"RoomTemp", kInternational, "41", "", "от 0 до 40 °C"},
        {"RoomTemp", kAmerican, "105", "", "от 32 до 104 °F"},
        {"Высота", kInternational, "1500", "", "не меньше 2000 мм"},
        {"Высота", kInternational, "3 метра", "", "не число"},
        {"Высота", kInternational, "abc", "", "«abc» — не число"},
        {"Высота", kInternational, "", "", "не число"},
        {"Высота", kInternational, "1e30", "", "слишком большое"},
        {"People", kInternational, "12", "12", ""},
        {"People", kInternational, "-1", "", "вне допустимых пределов"},
        {"Тип ограждения (пол)", kInternational, "внешнее (на грунте)", "Внешнее (на грунте)", ""},
        {"IntPos[6]", kInternational, "2", "Внешнее (на грунте)", ""},
        {"IntPos[6]", kInternational, "3", "", "нет в списке"},
        {"IntPos[6]", kInternational, "Внешнее (чердачное)", "", "нет в списке"},
        {"IntPos[5]", kInternational, "Внешнее (чердачное)", "Внешнее (чердачное)", ""},
        {"RoomConstr", kInternational, "ЛЕГКАЯ", "Лёгкая", ""},
        {"SanNormFlag", kInternational, "Да", "да", ""},
        {"SanNormFlag", kInternational, "0", "нет", ""},
        {"SanNormFlag", kInternational, "может быть", "", "«да» или «нет»"},
        {"CityName", kInternational, " Алматы ", "Алматы", ""},
        {"CityName", kInternational, "Город с очень длинным именем, больше 30", "",
         "длиннее 30 символов"},
        {"IsolName[1]", kInternational, "Плита 漢", "", "не записывается"},
        {"IsolName[1]", kInternational, "  ", "", "пустое имя"},
        {"ProjectInfo", kInternational, "Офис; 2 этаж", "Офис; 2 этаж", ""},
        {"ProjectInfo", kInternational, "", "", ""},
    };
    for (const auto& c : cases) {
        const Input* in = findInput(c.name);
        ASSERT_NE(in, nullptr) << c.name;
        ProjectRecord r;
        const ProjectRecord before = r;
        const std::optional<std::string> problem = setInput(r, *in, c.text, c.units);
        const std::string what = std::string(c.name) + " = \"" + c.text + "\"";
        // An empty expected problem means the set must succeed and show back as given.
        if (*c.problem == '\0') {
            EXPECT_FALSE(problem) << what << ": " << *problem;
            EXPECT_EQ(inputText(r, *in, c.units), c.shown) << what;
        } else {
            ASSERT_TRUE(problem) << what;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << what << ": " << *problem;
            // rfind from position 0 finds the caption only at the very start of the problem text.
            EXPECT_EQ(problem->rfind(in->caption, 0), 0u) << *problem; // names the input first
            // Comparing with the untouched copy proves that a refused set changes nothing in the
            // record.
            EXPECT_EQ(r, before) << what;
        }
    }
}

TEST(InputCatalogue, StoresNumbersInStoredUnits) {
    ProjectRecord r;
    ASSERT_FALSE(setInput(r, *findInput("Высота"), "120", kAmerican));
    // 120 in at 25.4 mm per inch gives 3048 mm.
    EXPECT_EQ(r.WallHeight, 3048);
    ASSERT_FALSE(setInput(r, *findInput("RoomTemp"), "77", kAmerican));
    // (77 − 32) × 5 / 9 gives 25 °C.
    EXPECT_EQ(r.RoomTemp, 25);
    ASSERT_FALSE(setInput(r, *findInput("Nonelectric"), "1000", kAmerican));
    EXPECT_EQ(r.Nonelectric, 1055); // 1000 BTU/h
}

// Whatever is set, walls 3 and 4 of a rectangular room stay walls 1 and 2,
// and an L-shaped room's notch never turns inside out.
TEST(InputCatalogue, KeepsThePlanOfTheRoom) {
    // A default record is rectangular.
    ProjectRecord r; // rectangular, walls 2000 × 2000, 3 and 4 stored 1000
    ASSERT_EQ(r.RoomLayout, 0);
    ASSERT_FALSE(setInput(r, *findInput("Длина стены 1"), "6000", kInternational));
    // In a rectangular room, setting wall 1 to 6000 copies it to wall 3.
    EXPECT_EQ(r.WallLength[3], 6000);
    // Wall 4 also becomes wall 2's 2000, replacing its stored 1000.
    EXPECT_EQ(r.WallLength[4], 2000); // the rule holds for wall 4 too after any set
    // Wall 3 is accepted only at wall 1's value; 5000 is refused, and the problem names wall 1's
    // length.
    EXPECT_FALSE(setInput(r, *findInput("WallLength[3]"), "6000", kInternational));
    const auto refused = setInput(r, *findInput("WallLength[3]"), "5000", kInternational);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("равна стене 1 (6000 мм)"), std::string::npos) << *refused;

    // Once the room is L-shaped, wall 3 may differ from wall 1. 4000 is accepted, 7000 is refused
    // because it would exceed wall 1's 6000, and shortening wall 1 to 3000 is refused because it
    // would fall below wall 3's 4000.
    ASSERT_FALSE(setInput(r, *findInput("RoomLayout"), "Г-образная", kInternational));
    ASSERT_FALSE(setInput(r, *findInput("WallLength[3]"), "4000", kInternational));
    EXPECT_EQ(r.WallLength[1], 6000);
    EXPECT_EQ(r.WallLength[3], 4000);
    EXPECT_TRUE(setInput(r, *findInput("WallLength[3]"), "7000", kInternational));
    EXPECT_TRUE(setInput(r, *findInput("WallLength[1]"), "3000", kInternational));
    EXPECT_EQ(r.WallLength[1], 6000);

    // Back to rectangular: walls 3 and 4 follow walls 1 and 2 again.
    ASSERT_FALSE(setInput(r, *findInput("RoomLayout"), "0", kInternational));
    // Switching the layout back to rectangular copies wall 1 into wall 3 again.
    EXPECT_EQ(r.WallLength[3], 6000);

    ProjectRecord stray;
    // Element 0 is unused; walls 1 to 4 get 5000, 4000, 1 and 2.
    stray.WallLength = {0, 5000, 4000, 1, 2};
    // keepPlanRule applied directly to this rectangular record makes walls 3 and 4 equal walls 1
    // and 2.
    keepPlanRule(stray);
    EXPECT_EQ(stray.WallLength[3], 5000);
    EXPECT_EQ(stray.WallLength[4], 4000);
}
