/*
 * Tests the schedule import. Tables are read from CSV text or xlsx workbooks into a Sheet of
 * string rows, and importSchedule turns each non-blank row under the heading into an ImportedRoom
 * whose record starts from the template in ImportOptions. Headings are matched to record fields by
 * name or indexed field name, and units are read from the heading or the cell and converted. Each
 * room carries preview cells, notes and problems, and a row with a bad value is left unticked. The
 * file-level tests cover encodings, workbook reading and refusal of damaged archives, and a
 * progress callback can stop the import.
 */
#include "roomimport/schedule_import.h"

#include "model/errors.h"
#include "model/input_catalogue.h"
#include "model/text.h"
#include "refdb/ref_table.h"
#include "temp_folder.h"
#include "xlsx_maker.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace brumalo;
using namespace brumalo::roomimport;
using brumalo::test::makeXlsx;
using brumalo::test::XlsxCell;

namespace {

// A shorthand so the tests feed CSV text straight into importSchedule.
Sheet csv(std::string_view text) {
    return readCsvSheet(text);
}

bool holds(const std::vector<std::string>& texts, std::string_view part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

std::string all(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts)
        out += t + " | ";
    return out;
}

// A schedule as an engineer writes it: every kind of column, units in the
// heading, a decimal comma, a column the import does not know.
constexpr std::string_view kSchedule =
    "Номер;Наименование;Высота, м;Длина стены 1 (мм);WallLength[2];"
    "Температура воздуха в помещении, °F;Тип ограждения (пол);Санитарная норма;Город;"
    "Объект;Примечание\n"
    "101;Офис;3,2;6000;4 000;77;Внешнее (на грунте);да;Южный;Корпус А;угловой\n";

} // namespace

TEST(ScheduleImport, TakesEveryKindOfColumn) {
    // {} gives default ImportOptions: the default template, no tables and no progress callback.
    const ImportPreview p = importSchedule(csv(kSchedule), {});
    ASSERT_EQ(p.rooms.size(), 1u) << all(p.problems);
    const ImportedRoom& room = p.rooms[0];
    EXPECT_TRUE(room.ticked) << all(room.problems);
    // The id is the row's position under the heading, 1 for the first data row, not the Номер
    // cell.
    EXPECT_EQ(room.id, "1");
    // Номер and Наименование are joined with a space into both the label and the file name.
    EXPECT_EQ(room.label, "101 Офис");
    EXPECT_EQ(room.fileName, "101 Офис");
    const model::ProjectRecord& r = room.record;
    // 3,2 m, written with a decimal comma, is 3200 mm.
    EXPECT_EQ(r.WallHeight, 3200);
    // Walls 3 and 4 repeat walls 1 and 2 to keep the rectangular plan, and "4 000" with a group
    // space reads as 4000.
    EXPECT_EQ(r.WallLength, (std::array<std::int32_t, 5>{0, 6000, 4000, 6000, 4000}));
    // 77 °F becomes (77 − 32) × 5 / 9 = 25 °C.
    EXPECT_EQ(r.RoomTemp, 25);
    EXPECT_EQ(r.IntPos[6], 2);
    EXPECT_EQ(r.SanNormFlag, 1);
    // CityName is compared after trimRight, so padding at the end of the stored field does not
    // count.
    EXPECT_EQ(model::trimRight(r.CityName), "Южный");
    EXPECT_EQ(model::trimRight(r.ProjectInfo), "Корпус А");
    EXPECT_EQ(r.RoomHum, model::ProjectRecord{}.RoomHum); // the template's

    EXPECT_EQ(p.columns.front(), "Помещение");
    EXPECT_EQ(p.columns.back(), "Замечания");
    // Номер and Наименование fold into Помещение, and the unknown Примечание gets no column, which
    // leaves eight field columns between Помещение and Замечания.
    EXPECT_EQ(p.columns.size(), 2u + 8);
    EXPECT_EQ(p.columns[1], "Высота");
    ASSERT_EQ(room.cells.size(), p.columns.size());
    // Cells show values in the preview's unit system, which is metric with default options.
    EXPECT_EQ(room.cells[1], "3200 мм");
    EXPECT_TRUE(holds(p.notes, "«Высота, м» → «Высота»")) << all(p.notes);
    EXPECT_TRUE(holds(p.notes, "«WallLength[2]» → «Длина стены 2»")) << all(p.notes);
    EXPECT_TRUE(holds(p.notes, "Не учтены столбцы: «Примечание»")) << all(p.notes);
}

// The template's rectangular plan holds in every room, even where it stored
// walls 3 and 4 of its own and the row gives no wall.
TEST(ScheduleImport, KeepsTheTemplatesPlan) {
    ImportOptions o;
    // The template's walls 3 and 4 break the rectangle, and the import rewrites them from walls 1
    // and 2.
    o.templ.WallLength = {0, 4000, 3000, 1000, 1000};
    const ImportPreview p = importSchedule(csv("Помещение;Высота\nA;3000\n"), o);
    ASSERT_EQ(p.rooms.size(), 1u);
    EXPECT_EQ(p.rooms[0].record.WallLength,
              (std::array<std::int32_t, 5>{0, 4000, 3000, 4000, 3000}));
}

TEST(ScheduleImport, ShowsCellsInThePreviewUnits) {
    ImportOptions o;
    o.unitSystem = model::kAmerican;
    const ImportPreview p = importSchedule(csv(kSchedule), o);
    ASSERT_EQ(p.rooms.size(), 1u);
    // 3200 mm is about 125.98 in, which the cell shows rounded to 126.
    EXPECT_EQ(p.rooms[0].cells[1], "126 in");
}

// A row with a bad value keeps the template's value there, says why and is
// not ticked; the rows around it are taken.
TEST(ScheduleImport, NamesTheProblemsOfEachRow) {
    const struct {
        const char* heading;
        const char* cell;
        const char* problem;
    } cases[] = {
        {"Высота, м", "1,5", "не меньше 2000 мм"},
        {"Высота, м", "три", "«три» — не число"},
        {"Высота, м", "3 см", "не число"},
        {"Высота", "3000 мм", ""},
        {"Высота, м", "3 м", ""},
        {"RoomTemp", "45", "от 0 до 40 °C"},
        {"Тип ограждения (пол)", "Крыша", "нет в списке"},
        {"Санитарная норма", "иногда", "«да» или «нет»"},
        {"Количество слоёв теплоизоляции (пол), шт", "1e40", "слишком большое"},
    };
    // Each case is a one-field sheet, and an empty problem text means the value must be accepted.
    // A unit in the cell is taken when it agrees with the heading ("3 м" under "Высота, м") or
    // when the heading has none ("3000 мм" under "Высота"); "3 см" under a metre heading is
    // refused.
    for (const auto& c : cases) {
        const std::string text = std::string("Помещение;") + c.heading + "\nA;" + c.cell + "\n";
        const ImportPreview p = importSchedule(csv(text), {});
        ASSERT_EQ(p.rooms.size(), 1u) << text;
        const ImportedRoom& room = p.rooms[0];
        if (*c.problem == '\0') {
            EXPECT_TRUE(room.ticked) << text << all(room.problems);
            continue;
        }
        EXPECT_FALSE(room.ticked) << text;
        EXPECT_TRUE(holds(room.problems, c.problem)) << text << all(room.problems);
        model::ProjectRecord templ;
        model::keepPlanRule(templ); // walls 3 and 4 of the rectangular template
        // A refused row leaves the whole record equal to a default template after keepPlanRule, so
        // no other field takes a value from the row.
        EXPECT_EQ(room.record, templ) << text;
        // The last preview cell holds the remarks, so the problem shows there as well.
        EXPECT_TRUE(holds({room.cells.back()}, c.problem)) << room.cells.back();
    }
}

TEST(ScheduleImport, MixesGoodAndBadRowsAndSkipsBlankOnes) {
    const ImportPreview p =
        importSchedule(csv("Помещение;Высота\nA;3000\n\n;\nB;100\nC;2500\n"), {});
    ASSERT_EQ(p.rooms.size(), 3u);
    EXPECT_EQ(p.rooms[1].label, "B");
    EXPECT_EQ(p.rooms[1].id, "4"); // its row under the heading, blank rows counted
    EXPECT_TRUE(p.rooms[0].ticked);
    // B's 100 mm height is refused, but C after it is still read.
    EXPECT_FALSE(p.rooms[1].ticked);
    EXPECT_TRUE(p.rooms[2].ticked);
    EXPECT_EQ(p.rooms[2].record.WallHeight, 2500);
}

TEST(ScheduleImport, AreaGivesASquarePlanWhenNoWallIsGiven) {
    ImportOptions o;
    o.templ.RoomLayout = 1; // L-shaped
    const ImportPreview p = importSchedule(
        csv("Помещение;Площадь, м²;Длина стены 1\nA;25;\nB;2;\nC;30;7000\nD;-4;\n"), o);
    ASSERT_EQ(p.rooms.size(), 4u);
    const ImportedRoom& a = p.rooms[0];
    EXPECT_TRUE(a.ticked) << all(a.problems);
    // The area rule sets the layout back to 0, overriding the L-shaped template.
    EXPECT_EQ(a.record.RoomLayout, 0);
    // 25 m² gives a square of side √25 = 5 m, so all four walls are 5000 mm.
    EXPECT_EQ(a.record.WallLength, (std::array<std::int32_t, 5>{0, 5000, 5000, 5000, 5000}));
    EXPECT_TRUE(holds(a.notes, "квадрат по площади 25,0 м²")) << all(a.notes);
    EXPECT_FALSE(p.rooms[1].ticked); // 1414 mm walls are too short
    EXPECT_TRUE(holds(p.rooms[1].problems, "Площадь 2,0 м²")) << all(p.rooms[1].problems);
    // When a wall is given it wins: the area is ignored and a note says so.
    EXPECT_EQ(p.rooms[2].record.WallLength[1], 7000);
    EXPECT_TRUE(holds(p.rooms[2].notes, "площадь не учтена")) << all(p.rooms[2].notes);
    // A negative area is refused.
    EXPECT_FALSE(p.rooms[3].ticked);
}

class ScheduleFile : public TempFolder {};

TEST_F(ScheduleFile, ChecksNamesAgainstTheTables) {
    refdb::RefTables tables;
    // loadAll returns its errors, so an empty list means every table loaded.
    ASSERT_TRUE(tables.loadAll(standardDb()).empty());
    ImportOptions o;
    o.tables = &tables;
    const ImportPreview p = importSchedule(
        csv("Помещение;Город;IsolName[6]\nA;Южный;Минвата 50\nB;Атлантида;(нет)\n"), o);
    ASSERT_EQ(p.rooms.size(), 2u);
    EXPECT_TRUE(p.rooms[0].ticked) << all(p.rooms[0].problems);
    EXPECT_FALSE(p.rooms[1].ticked);
    EXPECT_TRUE(holds(p.rooms[1].problems, "«Атлантида» нет в таблице городов"))
        << all(p.rooms[1].problems);
    // The unknown city is not stored, and CityName keeps the template's value.
    EXPECT_EQ(p.rooms[1].record.CityName, model::ProjectRecord{}.CityName);
}

TEST(ScheduleImport, SaysWhatTheHeadingLacks) {
    // With no heading recognised, the import still yields one room per data row, labelled by its
    // row number.
    const ImportPreview none = importSchedule(csv("Что-то;Ещё\n1;2\n"), {});
    EXPECT_TRUE(holds(none.problems, "Ни один столбец")) << all(none.problems);
    ASSERT_EQ(none.rooms.size(), 1u);
    EXPECT_EQ(none.rooms[0].label, "Помещение 1");
    // The °C heading is set aside with a note, and the мм column supplies the height.
    const ImportPreview wrongUnit = importSchedule(csv("Высота, °C;Высота, мм\n20;3000\n"), {});
    EXPECT_TRUE(holds(wrongUnit.notes, "«Высота, °C» (единица «°C» не подходит к «Высота»)"))
        << all(wrongUnit.notes);
    EXPECT_EQ(wrongUnit.rooms.at(0).record.WallHeight, 3000);
    // A heading with no data rows yields no rooms, and an empty Sheet is reported as a problem
    // rather than thrown.
    EXPECT_TRUE(importSchedule(csv("Высота\n"), {}).rooms.empty());
    EXPECT_FALSE(importSchedule(Sheet{}, {}).problems.empty());
}

TEST(ScheduleImport, StopsWhenProgressSaysSo) {
    std::string text = "Помещение;Высота\n";
    for (int k = 0; k < 300; ++k)
        text += "П" + std::to_string(k) + ";3000\n";
    ImportOptions o;
    int calls = 0;
    // The callback gets a share strictly between 0 and 1, and returning false stops the import;
    // here the second call returns false.
    o.progress = [&](double share) {
        EXPECT_GT(share, 0.0);
        EXPECT_LT(share, 1.0);
        return ++calls < 2;
    };
    const ImportPreview p = importSchedule(csv(text), o);
    EXPECT_EQ(p.rooms.size(), 127u);
    // The stop is reported as a problem, and the rooms read before it are kept.
    EXPECT_TRUE(holds(p.problems, "остановлено")) << all(p.problems);
}

// The ways a CSV file comes: each reads to the same cells.
TEST(ScheduleCsv, ReadsSeparatorsQuotesAndEncodings) {
    // Every case must give these cells: a quoted separator stays in the text, doubled quotes
    // become one, a quoted newline stays, and the decimal comma is kept as text.
    const std::vector<std::vector<std::string>> expected = {
        {"Помещение", "Высота, м", "Объект"},
        {"Офис; 2", "3,2", "Корпус \"А\"\nвторой этаж"},
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"';'",
         "Помещение;\"Высота, м\";Объект\n\"Офис; 2\";3,2;\"Корпус \"\"А\"\"\nвторой этаж\"\n"},
        {"';' unquoted heading with a comma",
         "Помещение;Высота, м;Объект\r\n\"Офис; 2\" ; 3,2 ;\"Корпус \"\"А\"\"\nвторой этаж\"\r\n"},
        {"','",
         "Помещение,\"Высота, м\",Объект\n\"Офис; 2\",\"3,2\",\"Корпус \"\"А\"\"\nвторой этаж\""},
        {"BOM", "\xEF\xBB\xBFПомещение;\"Высота, м\";Объект\n\"Офис; 2\";3,2;\"Корпус "
                "\"\"А\"\"\nвторой этаж\"\n\n\n"},
        {"tab",
         "Помещение\tВысота, м\tОбъект\n\"Офис; 2\"\t3,2\t\"Корпус \"\"А\"\"\nвторой этаж\"\n"},
        {"Windows-1251",
         model::toCp1251(
             "Помещение;Высота, м;Объект\n\"Офис; 2\";3,2;\"Корпус \"\"А\"\"\nвторой этаж\"\n")},
    };
    // The separator, a BOM, CRLF line ends, spaces around fields, trailing blank lines and the
    // cp1251 encoding all have to read to the same rows.
    for (const auto& c : cases)
        EXPECT_EQ(readCsvSheet(c.bytes).rows, expected) << c.what;
    // A quote left open to the end of the text throws DataError.
    EXPECT_THROW((void)readCsvSheet("Помещение;Объект\nA;\"не закрыта\n"), DataError);
    // Empty text gives no rows rather than an error.
    EXPECT_TRUE(readCsvSheet("").rows.empty());
}

TEST_F(ScheduleFile, ReadsAWorkbookFromACyrillicFolder) {
    // Cells are given as (row, column) counted from zero, and "rich:" makes the name a two-run
    // rich string that has to read back as plain text.
    const std::string bytes = makeXlsx(
        {
            {0, 0, std::string("Номер")},
            {0, 1, std::string("rich:Наименование")},
            {0, 3, std::string("Высота, м")}, // column C left empty
            {0, 4, std::string("Длина стены 1")},
            {0, 5, std::string("Санитарная норма")},
            {1, 0, 101.0},
            {1, 1, std::string("Офис")},
            {1, 3, 3.2},
            {1, 4, 6000.0},
            {1, 5, std::string("да")},
            {3, 0, 102.0}, // row 3 left empty
            {3, 1, std::string("Склад")},
            {3, 3, 0.5},
        },
        "Помещения");
    ASSERT_FALSE(bytes.empty());
    // The Cyrillic folder name checks that a UTF-8 path reaches the workbook reader intact.
    std::filesystem::create_directories(dir / os::pathFromUtf8("Проект Ёлка"));
    const std::string file = path("Проект Ёлка/Ведомость.xlsx");
    test::writeAll(file, bytes);

    const Sheet sheet = readSheetFile(file);
    ASSERT_EQ(sheet.rows.size(), 4u);
    EXPECT_EQ(sheet.rows[0], (std::vector<std::string>{"Номер", "Наименование", "", "Высота, м",
                                                       "Длина стены 1", "Санитарная норма"}));
    EXPECT_EQ(sheet.rows[1][0], "101");
    // Number cells read back as text with a decimal point, and 101.0 reads as "101".
    EXPECT_EQ(sheet.rows[1][3], "3.2");
    // The skipped sheet row is kept as an empty row, so the later rows stay in place.
    EXPECT_TRUE(sheet.rows[2].empty());

    const ImportPreview p = readScheduleFile(file, {});
    ASSERT_EQ(p.rooms.size(), 2u) << all(p.problems);
    EXPECT_EQ(p.rooms[0].label, "101 Офис");
    EXPECT_EQ(p.rooms[0].record.WallHeight, 3200);
    EXPECT_EQ(p.rooms[0].record.WallLength[3], 6000);
    EXPECT_EQ(p.rooms[0].record.SanNormFlag, 1);
    // The id 3 counts the empty row 2.
    EXPECT_EQ(p.rooms[1].id, "3");
    EXPECT_FALSE(p.rooms[1].ticked); // 500 mm high
}

TEST_F(ScheduleFile, RefusesWhatIsNotATable) {
    const std::string good = makeXlsx({{0, 0, std::string("Высота")}, {1, 0, 3000.0}});
    ASSERT_GT(good.size(), 200u);
    std::string flipped = good; // inside the compressed data of the parts
    // Every seventh byte from offset 100 up to the middle is XORed, which damages the first half
    // of the archive while the central directory at its end stays as it was.
    for (std::size_t k = 100; k < flipped.size() / 2; k += 7)
        flipped[k] = static_cast<char>(flipped[k] ^ 0x5A);
    // The sheet's entry in the ZIP's central directory claiming 4 GB unpacked,
    // as a ZIP bomb's would: refused before anything is unpacked.
    std::string bomb = good;
    // Walks each central-directory header. In the ZIP format the name length is the 16-bit
    // little-endian value at offset 28, the name starts at offset 46, and the uncompressed size is
    // the four bytes at offset 24 that are overwritten.
    for (std::size_t at = bomb.find("PK\x01\x02"); at != std::string::npos;
         at = bomb.find("PK\x01\x02", at + 4)) {
        const auto nameLength =
            static_cast<std::size_t>(static_cast<unsigned char>(bomb[at + 28]) |
                                     static_cast<unsigned char>(bomb[at + 29]) << 8);
        if (bomb.compare(at + 46, nameLength, "xl/worksheets/sheet1.xml") == 0)
            bomb.replace(at + 24, 4, "\xF0\xFF\xFF\xFF");
    }
    // If the sheet entry were not found, bomb would equal good and the bomb case would test
    // nothing.
    ASSERT_NE(bomb, good);
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"text.xlsx", "Помещение;Высота\nA;3000\n", "не ZIP-архив"},
        {"cut.xlsx", good.substr(0, good.size() / 2), "не ZIP-архив"},
        {"flipped.xlsx", flipped, "повреждён"},
        {"bomb.xlsx", bomb, "больше допустимого"},
        {"empty.xlsx", "", "не ZIP-архив"},
        {"picture.png", "\x89PNG", "ожидается .csv или .xlsx"},
    };
    for (const auto& c : cases) {
        test::writeAll(path(c.name), c.bytes);
        try {
            (void)readScheduleFile(path(c.name), {});
            ADD_FAILURE() << c.name << " read";
        } catch (const DataError& e) {
            // Each error has to name both the file and the reason.
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    // A missing file is a FileError, not a DataError.
    EXPECT_THROW((void)readScheduleFile(path("нет такого.csv"), {}), FileError);
}
