// Reference tables in and out as CSV: reading with the schema's checks,
// writing what reads back, and an import inside an editor's transaction.
#include "model/program_files.h"
#include "refdb/edit_session.h"
#include "refdb/table_csv.h"
#include "refdb/table_import.h"
#include "temp_folder.h"

using namespace brumalo;
using namespace brumalo::refdb;
using brumalo::test::readAll;

namespace {

using TableImport = TempFolder;

// This is a shorthand for the isol schema, which most cases here use.
const TableSchema& isol() {
    return schemaOf(TableKind::Isol);
}

// namesOf keeps only the names, in row order.
std::vector<std::string> namesOf(const std::vector<TableRow>& rows) {
    std::vector<std::string> out;
    for (const TableRow& r : rows)
        out.push_back(r.name);
    return out;
}

} // namespace

TEST(TableCsv, ReadsTheShippedFormatAndWhatSpreadsheetsWrite) {
    const std::string text = "\xEF\xBB\xBF# my catalogue\r\n"
                             "name;thickness;htk\r\n"
                             "\r\n"
                             "Минвата ;50;0.040\r\n"
                             "# a comment between rows\n"
                             "  \"Плита; 2 слоя\" ; 100 ; 0,045\n"
                             "\"#1 \"\"Экстра\"\"\";25;1e-2\n";
    const std::vector<TableRow> rows = readTableCsv(text, isol());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(namesOf(rows),
              (std::vector<std::string>{"Минвата", "Плита; 2 слоя", "#1 \"Экстра\""}));
    EXPECT_EQ(rows[0].line, 4);
    EXPECT_EQ(rows[1].line, 6);
    EXPECT_EQ(rows[0].numbers, (std::vector<double>{50, 0.04}));
    EXPECT_EQ(rows[1].numbers, (std::vector<double>{100, 0.045}));
    EXPECT_EQ(rows[2].numbers, (std::vector<double>{25, 0.01}));
    // What is written reads back the same, quotes where a field needs them.
    const std::string written = writeTableCsv(rows, isol());
    EXPECT_EQ(written, "name;thickness;htk\n"
                       "Минвата;50;0.040\n"
                       "\"Плита; 2 слоя\";100;0.045\n"
                       "\"#1 \"\"Экстра\"\"\";25;0.010\n");
    EXPECT_EQ(namesOf(readTableCsv(written, isol())), namesOf(rows));
}

TEST(TableCsv, ABadLineIsRefusedWithItsNumberAndReason) {
    const std::string header = "name;thickness;htk\n";
    const struct {
        std::string text;
        int line;
        const char* reason;
    } cases[] = {
        {"", 0, "в файле нет строки заголовка «name;thickness;htk»"},
        {"# only a comment\n", 0, "в файле нет строки заголовка «name;thickness;htk»"},
        {"name;htk;thickness\n", 1, "строка заголовка должна быть «name;thickness;htk»"},
        {header + "А;50\n", 2, "ожидается полей через «;»: 3, а их 2"},
        {header + "А;50;0.04;\n", 2, "ожидается полей через «;»: 3, а их 4"},
        {header + "А;50;0.04\n;50;0.04\n", 3,
         "наименование должно содержать от 1 до 20 символов: «»"},
        {header + "Слишком длинное название;50;0.04\n", 2,
         "наименование должно содержать от 1 до 20 символов: «Слишком длинное название»"},
        {header + "Д'Арк;50;0.04\n", 2, "наименование не должно содержать апостроф: «Д'Арк»"},
        {header + "А;50;0.04\nБ;50;0.04\nА;60;0.05\n", 4, "наименование «А» уже есть в строке 2"},
        {header + "А;пятьдесят;0.04\n", 2, "«thickness» — не число: «пятьдесят»"},
        {header + "А;50 мм;0.04\n", 2, "«thickness» — не число: «50 мм»"},
        {header + "А;;0.04\n", 2, "«thickness» — не число: «»"},
        {header + "А;10;0.04\n", 2, "«thickness» вне пределов 25..1000: «10»"},
        {header + "А;50.5;0.04\n", 2, "«thickness» должно быть целым числом: «50.5»"},
        {header + "А;50;0.0405\n", 2, "«htk»: больше 3 знаков после точки: «0.0405»"},
        {header + "А;50;nan\n", 2, "«htk» — не число: «nan»"},
        {header + "А;50;1e999\n", 2, "«htk»: число «1e999» вне допустимого диапазона"},
        {header + "А;50;0,1,2\n", 2, "«htk» — не число: «0,1,2»"},
        {header + "\"А;50;0.04\n", 2, "кавычка не закрыта"},
        {header + "\"А\"Б;50;0.04\n", 2, "после закрывающей кавычки ожидается «;»"},
        {header + "\xCC\xE8\xED\xE2\xE0\xF2\xE0;50;0.04\n", 2,
         "недопустимые символы: файл должен быть в кодировке UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)readTableCsv(c.text, isol());
            // ADD_FAILURE records the failure but lets the loop go on to the next case, which FAIL
            // would not.
            ADD_FAILURE() << "read without complaint";
        } catch (const CsvError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.reason(), c.reason);
            if (c.line > 0) {
                EXPECT_EQ(std::string(e.what()),
                          "строка " + std::to_string(c.line) + ": " + c.reason);
            }
        }
    }
}

// The rows are read from the database through a cursor in stored order. Writing them out must give
// each shipped file byte for byte, so the write format and the shipped files stay in step.
TEST(TableCsv, TheShippedTablesExportAsTheirOwnFiles) {
    // The Russian database is built from one file a table: exporting it gives
    // the files back byte for byte, and reading them gives the rows.
    SQLite::Database db(std::string(BRUMALO_PROGRAM_DIR) + "/" +
                            std::string(model::RussiaDatabaseFile),
                        SQLite::OPEN_READONLY);
    const std::pair<TableKind, const char*> files[] = {{TableKind::Isol, "isol.csv"},
                                                       {TableKind::Fen, "fen.csv"},
                                                       {TableKind::City, "city-rf.csv"}};
    for (const auto& [kind, file] : files) {
        SCOPED_TRACE(file);
        const TableSchema& schema = schemaOf(kind);
        TableCursor cursor(db, std::string(schema.table));
        const std::vector<TableRow> rows = readTableRows(cursor, schema);
        const std::string shipped = readAll(std::string(BRUMALO_DATA_DIR) + "/" + file);
        EXPECT_EQ(writeTableCsv(rows, schema), shipped);
        EXPECT_EQ(namesOf(readTableCsv(shipped, schema)), namesOf(rows));
    }
}

TEST_F(TableImport, PlansAddsAndChangesByNameAndAppliesThemInTheTransaction) {
    const std::string db = standardDb();
    const std::string before = readAll(db);
    {
        // All changes go through the session's transaction, which the final rollback discards.
        EditSession session(db, isol());
        TableCursor& cursor = session.cursor();
        cursor.moveLast(); // "Половинка"
        const std::vector<TableRow> rows =
            readTableCsv("name;thickness;htk\n"
                         "Минвата 50;50;0.040\n"      // the same numbers: left alone
                         "Пенополистирол;100;0.041\n" // changed
                         "Новая;30;0.050\n"           // added
                         "Ещё одна;40;0.060\n",       // added
                         isol());
        // planImport matches rows by name. A row with equal numbers counts as unchanged. A row
        // with different numbers is listed as changed with its old figures. New names are added in
        // file order.
        const ImportPlan plan = planImport(cursor, isol(), rows);
        EXPECT_EQ(cursor.read("name").text, "Половинка"); // planning does not move
        EXPECT_EQ(plan.unchanged, 1);
        ASSERT_EQ(plan.changed.size(), 1u);
        EXPECT_EQ(plan.changed[0].row.name, "Пенополистирол");
        EXPECT_EQ(plan.changed[0].before, (std::vector<double>{100, 0.035}));
        EXPECT_EQ(namesOf(plan.added), (std::vector<std::string>{"Новая", "Ещё одна"}));

        // After applying, the table holds 3 + 2 = 5 rows, and the cursor rests on the first added
        // row.
        applyImport(cursor, isol(), plan);
        EXPECT_EQ(cursor.count(), 5);
        EXPECT_EQ(cursor.read("name").text, "Новая"); // the first row added
        EXPECT_EQ(cursor.read("thickness").integer, 30);
        ASSERT_TRUE(cursor.findFirstByName("Пенополистирол"));
        EXPECT_DOUBLE_EQ(cursor.read("htk").real, 0.041);
        // Taking the same file again finds nothing to do.
        EXPECT_TRUE(planImport(cursor, isol(), rows).empty());
        session.rollback();
    }
    // After the rollback the database file is byte-identical to its state before the session.
    EXPECT_EQ(readAll(db), before);
}

TEST_F(TableImport, AFailedApplyUndoesItselfAndKeepsTheEditsBeforeIt) {
    const std::string db = standardDb();
    EditSession session(db, isol());
    TableCursor& cursor = session.cursor();
    // An edit of the editor's, made before the import.
    const std::string_view htk[] = {"htk"};
    // The value is built by hand: a Real type tag plus the real field.
    Value v;
    v.type = Value::Type::Real;
    v.real = 0.07;
    cursor.moveFirst();
    // This sets htk of the first row, "Минвата 50", to 0.07 before the import is planned.
    cursor.update(htk, std::span<const Value>(&v, 1));

    ImportPlan plan = planImport(
        cursor, isol(),
        readTableCsv("name;thickness;htk\nМинвата 50;60;0.040\nНовая;30;0.05\n", isol()));
    ASSERT_EQ(plan.changed.size(), 1u);
    // A row added under a name the table has by now fails half-way.
    plan.added.push_back(plan.added.front());
    // applyImport undoes only its own work. The added row disappears and thickness goes back to
    // 50, but the earlier htk edit of 0.07 stays, and the session's transaction is still open.
    EXPECT_THROW(applyImport(cursor, isol(), plan), DataError);
    EXPECT_EQ(cursor.count(), 3);
    EXPECT_FALSE(cursor.findFirstByName("Новая"));
    ASSERT_TRUE(cursor.findFirstByName("Минвата 50"));
    EXPECT_EQ(cursor.read("thickness").integer, 50);
    EXPECT_DOUBLE_EQ(cursor.read("htk").real, 0.07);
    EXPECT_TRUE(session.inTransaction());
}
