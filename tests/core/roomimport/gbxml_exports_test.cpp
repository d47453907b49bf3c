// The gbXML import on whole exports (the fixtures of
// tests/core/roomimport/gbxml): their rooms keep the file's floor area,
// glazing, people and appliances and calculate; the preview's cells; every
// kind of bad input said in words with the rest imported; progress; a file
// read from a folder with a Cyrillic name.
#include "gbxml_test_support.h"
#include "model/errors.h"
#include "model/lists.h"
#include "project/run_project.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

using namespace brumalo;
using namespace brumalo::roomimport;
using namespace brumalo::test::gbxml;

namespace {

// The glazed area of a record's windows by the compass direction of their
// wall (lists::WallOrient order), the ceiling's at index 8, m².
std::array<double, 9> glazingOf(const model::ProjectRecord& r, std::string_view windowProduct) {
    // Each of the nine sums starts at zero, so a direction with no matching window reads exactly 0
    // and compares with the zeros of the expected rows.
    std::array<double, 9> out{};
    // Only wall 1's compass name is stored in the record; every other wall's direction is derived
    // from it below.
    const std::string_view wall1 = lists::WallOrient[r.WallOrient];
    // Apertures are numbered from 1 to 8; slot 0 is not read.
    for (int i = 1; i <= 8; ++i) {
        // `rfind` at position 0 tests whether FenName starts with the product, so slots holding
        // another product, such as a door, or holding none are left out of the glazing.
        if (r.FenName[i].rfind(windowProduct, 0) != 0)
            continue;
        // Height × width × count in mm² is divided by 1e6 to give m², and the product is computed
        // in double. For example, 1500 × 800 × 2 / 1e6 = 2.4 m².
        const double a = double(r.ApertHeight[i]) * r.ApertWidth[i] * r.FenNumber[i] / 1e6;
        const int wall = lists::wallOfPlace(r.InstPlace[i]);
        // A place whose wall number is 0 is counted as the ceiling's glazing, in the ninth slot.
        if (wall == 0) {
            out[8] += a;
            continue;
        }
        // Wall 1 takes the record's direction as it stands; walls 2 to 4 are turned from it by
        // wallOrientation.
        const std::string_view o = wall == 1 ? wall1 : lists::wallOrientation(wall1, wall);
        // The direction's position in lists::WallOrient, from 0 to 7, picks the slot, matching the
        // order of Expected::glazing.
        out[static_cast<std::size_t>(lists::indexOf(lists::WallOrient, o))] += a;
    }
    return out;
}

// --- The fixtures as whole exports ------------------------------------------

struct Expected {
    // The fixture file's name and the id of the space in it that the row checks.
    const char* file;
    const char* id;
    double area; // m²
    // Expected whole people and appliance watts.
    std::int32_t people, electric;
    // Whether the preview offers the room ticked; only ticked rooms are calculated below.
    bool ticked;
    // Glazing by compass direction (lists::WallOrient order), then the roof's, m².
    std::array<double, 9> glazing;
};

// One square foot in square metres (0.3048²), so the feet fixture's areas are written in the
// file's own numbers.
constexpr double kFt2 = 0.09290304;
// sp-c expects no glazing and no tick, so its all-zero glazing row is checked but its calculation
// is skipped.
const Expected kExports[] = {
    {"corner_office.xml", "sp-101", 24, 3, 432, true, {0, 1.2, 3.6, 0, 0, 0, 0, 0, 0}},
    {"floor_feet.xml",
     "sp-a",
     600 * kFt2,
     4,
     1080,
     true,
     {0, 0, 0, 0, 0, 0, 60 * kFt2, 20 * kFt2, 16 * kFt2}},
    {"floor_feet.xml", "sp-b", 400 * kFt2, 7, 200, true, {0, 0, 0, 0, 0, 0, 30 * kFt2, 0, 0}},
    {"floor_feet.xml", "sp-c", 200 * kFt2, 0, 0, false, {}},
    {"planar_only.xml", "sp-1", 20, 0, 0, true, {0, 0, 3, 0, 0, 0, 0, 0, 0}},
};

TEST(GbxmlExports, RoomsKeepTheFilesAreaGlazingPeopleAndAppliancesAndCalculate) {
    refdb::RefTables& tables = test::shippedTables();
    // The second fen entry is the window product the import uses when neither the template nor the
    // options name one, so glazingOf counts only the file's windows.
    const std::string product = tables.fen.entries()[1];
    for (const Expected& e : kExports) {
        SCOPED_TRACE(std::string(e.file) + " " + e.id);
        const ImportPreview p = readGbxml(fixture(e.file), shippedOptions());
        EXPECT_TRUE(p.problems.empty()) << joined(p.problems);
        const ImportedRoom* room = roomOf(p, e.id);
        ASSERT_NE(room, nullptr);
        const model::ProjectRecord& r = room->record;
        // The floor area is wall 1 × wall 2 in mm, divided by 1e6, with a 1% tolerance for the
        // millimetre rounding; 6000 × 4000 / 1e6 = 24 m².
        EXPECT_NEAR(double(r.WallLength[1]) * r.WallLength[2] / 1e6, e.area, e.area * 0.01);
        EXPECT_EQ(r.People, e.people);
        // A tolerance of 1 W allows for rounding after the unit conversions.
        EXPECT_NEAR(r.Electric, e.electric, 1);
        EXPECT_EQ(room->ticked, e.ticked);
        const std::array<double, 9> glazing = glazingOf(r, product);
        for (std::size_t k = 0; k < glazing.size(); ++k)
            EXPECT_NEAR(glazing[k], e.glazing[k], 0.001) << "direction " << k;
        // Each room carries one cell for each preview column.
        EXPECT_EQ(room->cells.size(), p.columns.size());
        if (room->ticked) {
            const project::ProjectRun run = project::runProject(r, tables, 0, room->fileName);
            // The message after `<<` is evaluated only when the expectation fails, which is
            // exactly when `failure` holds a value, so the dereference has a target.
            EXPECT_FALSE(run.failure) << run.failure->text;
            EXPECT_NEAR(run.floorArea, e.area, e.area * 0.01);
        }
    }
}

TEST(GbxmlExports, NamesStoreysAndThePreviewsCells) {
    const ImportPreview si = readGbxml(fixture("corner_office.xml"), shippedOptions());
    const ImportedRoom office = onlyRoom(si);
    EXPECT_EQ(office.label, "Офис");
    EXPECT_EQ(office.fileName, "101 Офис");
    EXPECT_EQ(lists::WallOrient[office.record.WallOrient], "Юг");
    EXPECT_EQ(si.columns[2], "Площадь, м²");
    // The cells use decimal commas and a dash for "no doors", and the last column is empty for
    // this room.
    const std::vector<std::string> cells = {
        "Офис",          "Этаж 1", "24,0", "3,00", "В 12,0; Ю 18,0 м²", "3 шт., 4,8 м²", "—",
        "грунт 24,0 м²", "3",      "432",  ""};
    EXPECT_EQ(office.cells, cells);

    ImportOptions us = shippedOptions();
    // With the American unit system, the preview's cells and column title are given in feet.
    us.unitSystem = model::kAmerican;
    const ImportPreview p = readGbxml(fixture("floor_feet.xml"), us);
    const ImportedRoom* a = roomOf(p, "sp-a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(p.columns[2], "Площадь, ft²");
    EXPECT_EQ(a->fileName, "Open office");
    EXPECT_EQ(a->cells[1], "Level 2");
    EXPECT_EQ(a->cells[2], "600,0");
    EXPECT_EQ(a->cells[3], "10,00");
    EXPECT_EQ(a->cells[4], "ЮЗ 300,0; СЗ 200,0 ft²");
    EXPECT_EQ(a->cells[5], "5 шт., 96,0 ft²");
    EXPECT_EQ(a->cells[6], "1 шт., 21,0 ft²");
    EXPECT_EQ(a->cells[7], "кровля 600,0; грунт 600,0 ft²");
    const ImportedRoom* b = roomOf(p, "sp-b");
    ASSERT_NE(b, nullptr);
    // The file's 6.5 people become 7 in the record, and the note states both numbers.
    EXPECT_TRUE(mentions(b->notes, "людей 6,5: принято 7")) << joined(b->notes);
}

// --- Bad input ----------------------------------------------------------------

TEST(GbxmlBadInput, EachSaidInWordsWithTheRestImported) {
    struct Case {
        const char* file;
        // Is matched as a substring of any problem, so each row needs only a distinctive fragment.
        const char* problem; // part of a problem of the file or of a room
        std::size_t rooms;
    };
    // not_a_number.xml appears twice so that both its bad Area and its bad Width are checked.
    const Case cases[] = {
        {"not_gbxml.xml", "не является документом gbXML: его корневой элемент «html»", 0},
        {"malformed.xml", "(строка 6)", 0},
        {"no_area.xml", "Пространство «Пустое»: площадь не дана (Area)", 1},
        {"missing_space.xml",
         "Поверхность «wall-ghost»: AdjacentSpaceId называет пространство «sp-ghost»", 1},
        {"not_a_number.xml", "Пространство «Офис»: элемент Area «abc» не является числом", 1},
        {"not_a_number.xml", "проём «win-1»: элемент Width «1,5» не является числом", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ImportPreview p = readGbxml(fixture(c.file), shippedOptions());
        // Problems of the whole file and of each room are pooled, since a row may name either.
        std::vector<std::string> all = p.problems;
        for (const ImportedRoom& r : p.rooms)
            all.insert(all.end(), r.problems.begin(), r.problems.end());
        EXPECT_TRUE(mentions(all, c.problem)) << joined(all);
        EXPECT_EQ(p.rooms.size(), c.rooms);
        // Every room that survives a problem must still calculate without failure.
        for (const ImportedRoom& r : p.rooms) {
            const project::ProjectRun run =
                project::runProject(r.record, test::shippedTables(), 0, r.fileName);
            EXPECT_FALSE(run.failure) << run.failure->text;
        }
    }
    // The damaged number's room still has its floor area, from the slab.
    const ImportPreview p = readGbxml(fixture("not_a_number.xml"), shippedOptions());
    const model::ProjectRecord r = onlyRoom(p).record;
    // The unreadable Area is replaced by the slab's floor area, 20 m² within 1%.
    EXPECT_NEAR(double(r.WallLength[1]) * r.WallLength[2] / 1e6, 20, 0.2);
    EXPECT_EQ(r.People, 2);
    // Empty input and a document that holds only a root element each give exactly one problem. The
    // second starts with the UTF-8 byte order mark.
    EXPECT_TRUE(readGbxml("", {}).problems.size() == 1);
    EXPECT_TRUE(readGbxml("\xef\xbb\xbf<gbXML/>", {}).problems.size() == 1); // no spaces
}

TEST(GbxmlBadInput, ProgressIsToldAndCanStopTheReading) {
    std::vector<double> told;
    ImportOptions o = shippedOptions();
    // Returning true lets the reading go on.
    o.progress = [&](double share) {
        told.push_back(share);
        return true;
    };
    EXPECT_EQ(readGbxml(fixture("floor_feet.xml"), o).rooms.size(), 3u);
    // At least four reports are expected for this three-room file. They must start at 0, never
    // fall, and stay at or below 1 up to rounding.
    ASSERT_GE(told.size(), 4u);
    EXPECT_EQ(told.front(), 0);
    for (std::size_t i = 1; i < told.size(); ++i)
        EXPECT_LE(told[i - 1], told[i]);
    EXPECT_LT(told.back(), 1.0 + 1e-12);

    int calls = 0;
    // Returns true for the first two calls and false on the third, which stops the reading.
    o.progress = [&](double) { return ++calls < 3; };
    const ImportPreview stopped = readGbxml(fixture("floor_feet.xml"), o);
    // Only the room read before the stop is kept, and a problem reports the stop.
    EXPECT_EQ(stopped.rooms.size(), 1u);
    EXPECT_TRUE(mentions(stopped.problems, "остановлено")) << joined(stopped.problems);
}

// Reuses TempFolder's per-test folder, which TearDown removes.
class GbxmlFile : public TempFolder {};

TEST_F(GbxmlFile, ReadsFromAFolderWithACyrillicNameAndRefusesAMissingFile) {
    // The folder name is turned into a filesystem path from UTF-8 text, so the Cyrillic name
    // survives.
    std::filesystem::create_directories(dir / os::pathFromUtf8("модели здания"));
    const std::string file = path("модели здания/офис.xml");
    test::writeAll(file, fixture("corner_office.xml"));
    const ImportPreview p = readGbxmlFile(file, shippedOptions());
    EXPECT_EQ(onlyRoom(p).fileName, "101 Офис");
    // A missing file throws FileError instead of coming back as a problem in the preview.
    EXPECT_THROW((void)readGbxmlFile(path("нет такого.xml"), shippedOptions()), FileError);
}

} // namespace
