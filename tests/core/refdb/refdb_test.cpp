// Reference tables: loading, sorting, failures, lookups and the caches.
#include "model/errors.h"
#include "model/text.h"
#include "refdb/collation.h"
#include "refdb/fill.h"
#include "refdb/ref_table.h"
#include "temp_folder.h"

#include <algorithm>

using namespace brumalo;
using namespace brumalo::refdb;
namespace model = brumalo::model;

using RefDb = TempFolder;

// nameLess is checked against a fixed order. Digits compare as characters, not as numbers, so "10
// мм" comes before "2 слоя". Letters compare without case, so "Ежевика" comes before "ель" and
// "apple" before "Zeta". "ё" sorts right after "е" and before "ж". Case only settles words that
// are otherwise equal, and then lower-case goes first: "ель" before "Ель", "ёж" before "Ёж".
// Cyrillic names come before Latin ones.
TEST(Collation, RussianOrderLatinAfterCyrillicDigitsFirst) {
    std::vector<std::string> names = {"яблоко", "Ёлка",   "ель", "Ежевика", "apple", "Zeta",
                                      "10 мм",  "2 слоя", "Ёж",  "ёж",      "Ель"};
    std::sort(names.begin(), names.end(), nameLess);
    const std::vector<std::string> expected = {"10 мм", "2 слоя", "Ежевика", "ель",   "Ель", "ёж",
                                               "Ёж",    "Ёлка",   "яблоко",  "apple", "Zeta"};
    EXPECT_EQ(names, expected);
}

TEST_F(RefDb, LoadsSortedNamesAfterTheExtraEntry) {
    // The standard database has all three tables, so loadAll returns no failure messages.
    const std::string db = standardDb();
    RefTables t;
    EXPECT_TRUE(t.loadAll(db).empty());
    // Each list starts with its table's extra entry and then holds the stored names in nameLess
    // order.
    EXPECT_EQ(t.isol.entries(),
              (std::vector<std::string>{"(нет)", "Минвата 50", "Пенополистирол", "Половинка"}));
    EXPECT_EQ(t.city.entries().front(), "(параметры по умолчанию)");
    EXPECT_TRUE(t.fen.connected());
    EXPECT_EQ(t.fen.databasePath(), db);
    EXPECT_EQ(t.fen.tableName(), "fen");

    // This database holds only a fen table. A single RefTable can still load from it, because load
    // touches only its own table. load returns an empty optional on success.
    const std::string one = makeDb("one.mdb", {"CREATE TABLE fen (name TEXT, u REAL, shgc REAL)",
                                               "INSERT INTO fen VALUES ('Окно', 3, 0.7)"});
    RefTable fen(TableKind::Fen);
    EXPECT_FALSE(fen.load(one));
    EXPECT_EQ(fen.entries(), (std::vector<std::string>{"(нет)", "Окно"}));
}

// Before each bad load, the table is loaded from a good database first. This shows that a failed
// load clears the earlier connection, path, table name and rows instead of keeping them.
TEST_F(RefDb, FailedLoadsGiveTheMessageAndLeaveOnlyTheExtraEntry) {
    const struct {
        const char* what;
        const char* create;
        const char* insert;
        const char* errorPart;
    } cases[] = {
        {"no rows", "CREATE TABLE isol (name TEXT, thickness INTEGER, htk REAL)", nullptr,
         "Нет текущей записи"},
        {"missing column", "CREATE TABLE isol (name TEXT, thickness INTEGER)",
         "INSERT INTO isol VALUES ('A', 50)", "htk"},
        {"not a number", "CREATE TABLE isol (name TEXT, thickness INTEGER, htk REAL)",
         "INSERT INTO isol VALUES ('A', 50, 'abc')", "abc"},
        {"missing value", "CREATE TABLE isol (name TEXT, thickness INTEGER, htk REAL)",
         "INSERT INTO isol VALUES ('A', NULL, 0.04)", "thickness"},
        {"missing table", "CREATE TABLE other (x)", nullptr, "isol"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file name, so no case reads a database left by an earlier one.
        const std::string name = "bad" + std::to_string(n++) + ".mdb";
        const std::string db =
            c.insert ? makeDb(name, {c.create, c.insert}) : makeDb(name, {c.create});
        RefTable isol(TableKind::Isol);
        ASSERT_FALSE(isol.load(standardDb("good" + name)));
        const auto message = isol.load(db);
        ASSERT_TRUE(message) << c.what;
        // A failure message begins with the upper-cased database path, " - ISOL" and a newline.
        // The search for the reason starts after that head, so the path itself can never satisfy
        // the match.
        const std::string head = model::toUpper(db) + " - ISOL\n";
        EXPECT_EQ(message->substr(0, head.size()), head) << c.what;
        EXPECT_NE(message->find(c.errorPart, head.size()), std::string::npos)
            << c.what << ": " << *message;
        EXPECT_FALSE(isol.connected());
        EXPECT_EQ(isol.databasePath(), "");
        EXPECT_EQ(isol.tableName(), "");
        EXPECT_EQ(isol.entries(), std::vector<std::string>{"(нет)"});
    }
}

TEST_F(RefDb, AFailedTableLeavesTheOthersAlone) {
    // This file has fen and city but no isol table, so isol is the only one that fails.
    const std::string db =
        makeDb("partial.mdb", {"CREATE TABLE fen (name TEXT, u REAL, shgc REAL)",
                               "INSERT INTO fen VALUES ('Окно', 3, 0.7)",
                               "CREATE TABLE city (name TEXT, geolat INTEGER, hwtemp INTEGER, "
                               "hwhum INTEGER)",
                               "INSERT INTO city VALUES ('Город', 50, 30, 40)"});
    RefTables t;
    const auto failures = t.loadAll(db);
    // loadAll keeps going after a failure. Each table that did load holds its extra entry plus its
    // one row, which is why the sizes are 2.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(" - ISOL\n"), std::string::npos);
    EXPECT_EQ(t.fen.entries().size(), 2u);
    EXPECT_EQ(t.city.entries().size(), 2u);
}

// Loading from a path that does not exist must give the "не найден" message and must leave no file
// behind. openDatabase given a folder instead of a file throws DataError.
TEST_F(RefDb, AMissingFileIsNeverCreated) {
    const std::string missing = (dir / "nowhere.mdb").string();
    RefTable city(TableKind::City);
    const auto message = city.load(missing);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("не найден"), std::string::npos) << *message;
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_THROW((void)openDatabase(dir.string()), DataError);
}

TEST_F(RefDb, CachesFromTheChosenRows) {
    RefTables t;
    ASSERT_TRUE(t.loadAll(standardDb()).empty());
    Caches c;
    // Each Fill call copies the chosen row's figures into the numbered slot of Caches. The extra
    // entry "(нет)" resets that slot to a default-constructed value.
    FillIsolData(c, t.isol, 3, "Минвата 50");
    EXPECT_EQ(c.isol[3], (IsolData{50, 0.04}));
    FillIsolData(c, t.isol, 2, "Половинка"); // 50.5 mm, halves go to the even neighbour
    EXPECT_EQ(c.isol[2].Thickness, 50);
    FillIsolData(c, t.isol, 3, "(нет)");
    EXPECT_EQ(c.isol[3], IsolData{});
    EXPECT_EQ(c.isol[2].Thickness, 50); // other slots untouched

    FillFenData(c, t.fen, 1, "Дверь глухая");
    EXPECT_EQ(c.fen[1], (FenData{1.5, 0}));
    FillFenData(c, t.fen, 2, "Ровно");
    EXPECT_EQ(c.fen[2].Shgc, 0.01);

    // A named city keeps its stored latitude whatever hemisphere is passed: "Южный" gives -34 even
    // with the northern one. For the default entry, the hemisphere sets the sign of 45: the south
    // gives -45 and the north gives 45.
    FillCityData(c, t.city, "Южный", "Северное полушарие");
    EXPECT_EQ(c.city, (CityData{-34, 30, 45}));
    FillCityData(c, t.city, "(параметры по умолчанию)", "Южное полушарие");
    EXPECT_EQ(c.city, (CityData{-45, 35, 50}));
    FillCityData(c, t.city, "(параметры по умолчанию)", "Северное полушарие");
    EXPECT_EQ(c.city, (CityData{45, 35, 50}));
    FillCityData(c, t.city, "(параметры по умолчанию)", ""); // no hemisphere yet: unchanged
    EXPECT_EQ(c.city, (CityData{45, 35, 50}));
}

TEST_F(RefDb, NamesWithQuotesOrSqlAreLookedUpHarmlessly) {
    // The doubled quote in the SQL literal stores a single apostrophe, so the name in the table is
    // "Эко'вата".
    const std::string db = makeDb(
        "quotes.mdb", {"CREATE TABLE isol (name TEXT, thickness INTEGER, htk REAL)",
                       "INSERT INTO isol VALUES ('Эко''вата', 40, 0.041), ('Обычная', 50, 0.04)"});
    RefTable isol(TableKind::Isol);
    ASSERT_FALSE(isol.load(db));
    EXPECT_TRUE(isol.holds("Эко'вата"));
    EXPECT_EQ(toInt32(isol.lookup("Эко'вата")[1], "thickness"), 40);
    // Each of these strings is neither held nor found, and lookup throws DataError for it.
    // Reloading afterwards still finds the extra entry plus both rows.
    for (const char* hostile : {"x' OR '1'='1", "'; DROP TABLE isol; --", "Обычная' --"}) {
        EXPECT_FALSE(isol.holds(hostile));
        EXPECT_THROW((void)isol.lookup(hostile), DataError) << hostile;
    }
    ASSERT_FALSE(isol.load(db)); // the table is still there
    EXPECT_EQ(isol.entries().size(), 3u);
}

// The cursor walks the city table in stored order, not sorted order. It supports a bookmark, an
// end state and a search by name.
TEST_F(RefDb, CursorMovesReadsAndReturnsToABookmark) {
    const std::string path = standardDb();
    SQLite::Database db(path, SQLite::OPEN_READWRITE);
    TableCursor cur(db, "city");
    EXPECT_EQ(cur.count(), 2);
    EXPECT_EQ(toText(cur.read("name"), "name"), "Южный"); // stored order, not sorted
    cur.moveNext();
    const auto mark = cur.bookmark();
    EXPECT_EQ(toInt32(cur.read("geolat"), "geolat"), 60);
    cur.moveNext();
    EXPECT_TRUE(cur.eof());
    // Reading past the last row throws DataError. An unknown column instead throws
    // SQLite::Exception, raised by the library.
    EXPECT_THROW((void)cur.read("name"), DataError);
    cur.moveFirst();
    cur.gotoBookmark(mark);
    EXPECT_EQ(toText(cur.read("name"), "name"), "Северный");
    // findFirstByName returns whether it found the name. After the failed search for "Нигде",
    // reading still gives "Южный".
    EXPECT_TRUE(cur.findFirstByName("Южный"));
    EXPECT_FALSE(cur.findFirstByName("Нигде"));
    EXPECT_EQ(toText(cur.read("name"), "name"), "Южный");
    EXPECT_THROW((void)cur.read("nosuchcolumn"), SQLite::Exception);
}
