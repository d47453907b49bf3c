// The reference editors' rules without a window (refdb/record_edit.h): what
// a box shows of a stored value, what leaving a box and leaving the row make
// of the typed texts in both unit systems, and when a row cannot be written.
#include "model/number_text.h"
#include "refdb/city_basis.h"
#include "refdb/record_edit.h"
#include "refdb/ref_table.h"
#include "temp_folder.h"

#include <cmath>
#include <limits>

using namespace brumalo;
using namespace brumalo::refdb;

namespace {

// The number in a box, read with a point only (the editors read the user's
// regional format first, which needs the window system's locale).
double typed(const std::string& text) {
    return model::readLeadingNumber(text);
}

Value real(double v) {
    Value out;
    out.type = Value::Type::Real;
    out.real = v;
    return out;
}

class RecordEditing : public TempFolder {
protected:
    std::unique_ptr<RecordEdit> open(TableKind kind, std::int16_t units = model::kInternational,
                                     std::initializer_list<std::string> sql = {}) {
        const std::string path = standardDb("ref" + std::to_string(++m_opened) + ".mdb");
        SQLite::Database db(path, SQLite::OPEN_READWRITE);
        for (const std::string& s : sql)
            db.exec(s);
        return std::make_unique<RecordEdit>(path, schemaOf(kind), units, typed);
    }

private:
    int m_opened = 0; // each editor on a database of its own
};

} // namespace

TEST(RecordEditText, StoredValuesShowAsTheDatabaseGivesThem) {
    // 17.53594970703125 is a double whose 16th digit is an exact tie.
    const struct {
        Value value;
        const char* shown;
    } cases[] = {
        {real(0.04), "0.04"},
        {real(2.0), "2"},
        {real(-0.0), "0"},
        {real(1e16), "1e+16"},
        {real(1e-5), "1e-05"},
        {real(123456.789012345678), "123456.789012346"},
        {real(17.53594970703125), "17.5359497070313"},
        {real(-17.53594970703125), "-17.5359497070313"},
        {real(std::numeric_limits<double>::infinity()), "inf"},
        {Value{Value::Type::Integer, -34, 0, {}}, "-34"},
        {Value{Value::Type::Text, 0, 0, "Минвата 50"}, "Минвата 50"},
        {Value{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedText(c.value), c.shown) << c.shown;
}

TEST(RecordEditText, ANameOfBlanksOnlyIsBlank) {
    for (const char* blank : {"", " ", "\t \r\n", "\u00A0", "\u2003\u3000", "\u2028"})
        EXPECT_TRUE(blankName(blank)) << blank;
    for (const char* name : {"a", "  x ", "\u200B", "`"})
        EXPECT_FALSE(blankName(name)) << name;
}

TEST_F(RecordEditing, ALeftNumberIsClampedAndTheRowTakesItRoundedInStoredUnits) {
    const struct {
        TableKind kind;
        std::int16_t units;
        std::size_t k;     // the number box
        const char* typed; // in the units shown
        const char* shown; // after leaving the box
        double stored;     // what the row then holds, in international units
    } cases[] = {
        {TableKind::Isol, 0, 0, "25.6", "26", 26},
        {TableKind::Isol, 0, 0, "10", "25", 25},
        {TableKind::Isol, 1, 0, "39", "39", 991},
        {TableKind::Isol, 1, 0, "45", "39", 1000},
        {TableKind::Isol, 0, 1, "0.0405", "0.041", 0.041},
        {TableKind::Isol, 1, 1, "0.026", "0.026", 0.045},
        {TableKind::Fen, 1, 0, "0", "0.002", 0.01},
        {TableKind::Fen, 0, 1, "abc", "0.001", 0.001},
        {TableKind::City, 0, 0, "-95", "-90", -90},
        {TableKind::City, 0, 0, "1e400", "0", 0},
        {TableKind::City, 1, 1, "140", "122", 50},
        {TableKind::City, 1, 1, "75.3", "75", 24},
    };
    for (const auto& c : cases) {
        auto e = open(c.kind, c.units);
        std::vector<std::string> texts = e->currentRow();
        EXPECT_EQ(e->leaveNumber(c.k, texts[c.k + 1]), std::nullopt); // not changed: kept
        texts[c.k + 1] = c.typed;
        (void)e->edit(c.k + 1, c.typed);
        EXPECT_EQ(e->leaveNumber(c.k, c.typed), c.shown) << c.typed;
        ASSERT_EQ(e->writeRow(texts).outcome, RecordEdit::Write::Done);
        const ColumnDef& column = schemaOf(c.kind).numbers[c.k];
        const Value v = e->cursor().read(column.name);
        EXPECT_EQ(v.type, column.whole ? Value::Type::Integer : Value::Type::Real) << c.typed;
        EXPECT_EQ(*numberOf(v), c.stored) << c.typed;
    }
}

TEST_F(RecordEditing, ANumberNoColumnCanTakeEmptiesItsBox) {
    auto e = open(TableKind::City);
    EXPECT_FALSE(e->edit(3, "99999999999")); // beyond 32 bits in a whole column
    EXPECT_FALSE(e->edit(3, "1e400"));
    EXPECT_FALSE(e->tableChanged());
    EXPECT_TRUE(e->edit(3, "")); // what the box then holds
    EXPECT_TRUE(e->tableChanged());
    EXPECT_EQ(e->leaveNumber(2, ""), "0");

    auto isol = open(TableKind::Isol);
    EXPECT_TRUE(isol->edit(2, "99999999999")); // a real column clamps it
    EXPECT_EQ(isol->leaveNumber(1, "99999999999"), "0.999");
}

TEST_F(RecordEditing, OnlyTheChangedBoxesAreWrittenAndShowingARowForgetsTheChanges) {
    auto e = open(TableKind::Fen);
    std::vector<std::string> texts = e->currentRow();
    EXPECT_EQ(texts, (std::vector<std::string>{"Стеклопакет", "2.8", "0.6"}));
    (void)e->edit(2, "0.5");
    texts = {"Не записано", "9", "0.5"};
    ASSERT_EQ(e->writeRow(texts).outcome, RecordEdit::Write::Done);
    EXPECT_EQ(e->currentRow(), (std::vector<std::string>{"Стеклопакет", "2.8", "0.5"}));

    (void)e->edit(0, "Другое");
    (void)e->currentRow();
    ASSERT_EQ(e->writeRow(std::vector<std::string>{"Другое", "2.8", "0.5"}).outcome,
              RecordEdit::Write::Done);
    EXPECT_EQ(e->cursor().read("name").text, "Стеклопакет");
}

TEST_F(RecordEditing, ANewRowTakesTheNewRowValuesAndATakenNameKeepsTheRowCurrent) {
    auto e = open(TableKind::Isol);
    std::vector<std::string> texts = e->startNewRow();
    EXPECT_EQ(texts, (std::vector<std::string>{" ", "25", "0.001"}));
    EXPECT_TRUE(e->tableChanged());
    ASSERT_EQ(e->writeRow(texts).outcome, RecordEdit::Write::Done); // a new row, named " "
    EXPECT_EQ(e->cursor().count(), 4);
    EXPECT_EQ(e->cursor().read("name").text, " ");

    // Leaving a blank name names it; any other name stays as typed.
    EXPECT_EQ(e->leaveName(" "), std::string(UnnamedRow));
    EXPECT_EQ(e->leaveName(" Вата"), std::nullopt);
    texts[0] = UnnamedRow;
    (void)e->edit(0, texts[0]);
    ASSERT_EQ(e->writeRow(texts).outcome, RecordEdit::Write::Done);

    texts = e->startNewRow();
    ASSERT_EQ(e->writeRow(texts).outcome, RecordEdit::Write::Done);
    texts[0] = UnnamedRow;
    (void)e->edit(0, texts[0]);
    EXPECT_EQ(e->writeRow(texts).outcome, RecordEdit::Write::DuplicateName);
    EXPECT_TRUE(e->checkFailed());
    EXPECT_EQ(e->cursor().read("name").text, " "); // unchanged, still current
    texts[0] = "Вата 2";
    (void)e->edit(0, texts[0]);
    EXPECT_EQ(e->writeRow(texts).outcome, RecordEdit::Write::Done);
    EXPECT_FALSE(e->checkFailed());

    // A new row that cannot be written stays new until it is, or goes.
    auto taken =
        open(TableKind::Isol, model::kInternational, {"INSERT INTO isol VALUES (' ', 30, 0.03)"});
    texts = taken->startNewRow();
    EXPECT_EQ(taken->writeRow(texts).outcome, RecordEdit::Write::DuplicateName);
    EXPECT_EQ(taken->cursor().count(), 4);
    taken->deleteRow();
    EXPECT_EQ(taken->cursor().count(), 4);
    EXPECT_EQ(taken->cursor().read("name").text, " "); // the last row
    (void)taken->edit(1, "30");
    EXPECT_EQ(taken->writeRow(std::vector<std::string>{" ", "30", "0.03"}).outcome,
              RecordEdit::Write::Done); // an update now, of the thickness only
}

TEST_F(RecordEditing, AmericanUnitsShowTheConvertedColumnsAndTheBarStopsAtTheEnds) {
    auto e = open(TableKind::Isol, model::kAmerican,
                  {"UPDATE isol SET thickness = 1000 WHERE rowid = 1",
                   "UPDATE isol SET thickness = '254 мм' WHERE rowid = 2"});
    EXPECT_EQ(e->currentRow(), (std::vector<std::string>{"Минвата 50", "39", "0.023"}));
    e->moveTo(RowMove::Previous);
    EXPECT_EQ(e->currentRow()[0], "Минвата 50");
    e->moveTo(RowMove::Next);
    EXPECT_EQ(e->currentRow()[1], "10"); // a number stored as text, read as typed
    e->moveTo(RowMove::Last);
    e->moveTo(RowMove::Next);
    EXPECT_EQ(e->currentRow()[0], "Половинка");

    auto city = open(TableKind::City, model::kAmerican);
    EXPECT_EQ(city->currentRow(), (std::vector<std::string>{"Южный", "-34", "86", "45"}));
    EXPECT_EQ(city->startNewRow(), (std::vector<std::string>{" ", "45", "95", "50"}));
}

// A city row the editor writes, by hand or by an import, says it is the
// user's; a row only browsed keeps its basis. A database from before rows
// kept their basis loads with every basis unknown, and takes the column with
// the first row the editor writes, inside its transaction.
TEST_F(RecordEditing, ACityRowTheEditorWritesIsMarkedAsTheUsers) {
    const auto basisOf = [](const std::string& path, const char* city) {
        RefTable t(TableKind::City);
        EXPECT_EQ(t.load(path), std::nullopt);
        return t.basisOf(city);
    };
    const auto hasColumn = [](const std::string& path) {
        SQLite::Database db(path, SQLite::OPEN_READONLY);
        return hasBasisColumn(db, schemaOf(TableKind::City));
    };
    const std::string noted = "UPDATE city SET basis = 'sp131'";
    for (const bool old : {true, false}) {
        SCOPED_TRACE(old ? "old database" : "database with the basis column");
        const std::string path = standardDb(old ? "old.mdb" : "new.mdb");
        if (!old) {
            SQLite::Database db(path, SQLite::OPEN_READWRITE);
            db.exec(addBasisColumnSql(schemaOf(TableKind::City)));
            db.exec(noted);
        }
        const ClimateBasis shipped = old ? ClimateBasis::Unknown : ClimateBasis::Sp131;
        EXPECT_EQ(basisOf(path, "Южный"), shipped);

        // Browsing, and leaving a row unchanged, writes nothing.
        {
            RecordEdit e(path, schemaOf(TableKind::City), model::kInternational, typed);
            const std::vector<std::string> row = e.currentRow();
            ASSERT_EQ(e.writeRow(row).outcome, RecordEdit::Write::Done);
            e.moveTo(RowMove::Last);
            e.session().commit();
        }
        EXPECT_EQ(hasColumn(path), !old);
        EXPECT_EQ(basisOf(path, "Южный"), shipped);

        // A changed row and an added one are the user's; a rollback gives up
        // the marks (and the column an old database took) with the rows.
        for (const bool commit : {false, true}) {
            RecordEdit e(path, schemaOf(TableKind::City), model::kInternational, typed);
            std::vector<std::string> row = e.currentRow(); // Южный
            row[2] = "31";
            (void)e.edit(2, row[2]);
            ASSERT_EQ(e.writeRow(row).outcome, RecordEdit::Write::Done);
            row = e.startNewRow();
            row[0] = "Новый";
            (void)e.edit(0, row[0]);
            ASSERT_EQ(e.writeRow(row).outcome, RecordEdit::Write::Done);
            if (commit)
                e.session().commit();
            else
                e.session().rollback();
        }
        EXPECT_TRUE(hasColumn(path));
        EXPECT_EQ(basisOf(path, "Южный"), ClimateBasis::UserChanged);
        EXPECT_EQ(basisOf(path, "Новый"), ClimateBasis::UserChanged);
        EXPECT_EQ(basisOf(path, "Северный"), shipped);
    }

    // An import marks the rows it changes and adds, not the others.
    const std::string path = standardDb("import.mdb");
    RecordEdit e(path, schemaOf(TableKind::City), model::kInternational, typed);
    const ImportPlan plan = planImport(e.cursor(), schemaOf(TableKind::City),
                                       {{"Южный", {-34, 29, 45}, 2},
                                        {"Северный", {60, 24, 55}, 3},
                                        {"Восточный", {50, 30, 60}, 4}});
    ASSERT_EQ(plan.changed.size(), 1U);
    e.takeImport(plan);
    e.session().commit();
    EXPECT_EQ(basisOf(path, "Южный"), ClimateBasis::UserChanged);
    EXPECT_EQ(basisOf(path, "Восточный"), ClimateBasis::UserChanged);
    EXPECT_EQ(basisOf(path, "Северный"), ClimateBasis::Unknown);
}
