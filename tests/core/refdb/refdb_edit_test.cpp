// The reference editors' database side: adding, writing, deleting rows with
// the cursor, duplicate names, and the editor's transaction.
#include "refdb/edit_session.h"
#include "refdb/table_cursor.h"
#include "temp_folder.h"

#include <fstream>
#include <iterator>

using namespace brumalo;
using namespace brumalo::refdb;

namespace {

using RefEdit = TempFolder;

// These build a Value with only its type and one member set, leaving the rest at Value's defaults.
// The tests hand them to the cursor as column values.
Value integer(std::int64_t v) {
    Value out;
    out.type = Value::Type::Integer;
    out.integer = v;
    return out;
}
Value real(double v) {
    Value out;
    out.type = Value::Type::Real;
    out.real = v;
    return out;
}
Value text(std::string v) {
    Value out;
    out.type = Value::Type::Text;
    out.text = std::move(v);
    return out;
}

// Reads the name column of the cursor's current row.
std::string nameAt(TableCursor& c) {
    return c.read("name").text;
}

// Reads the names in rowid order through plain SQL, not through the cursor. This shows what the
// database file holds on the given connection. The table name is pasted into the query text.
std::vector<std::string> names(SQLite::Database& db, const char* table = "isol") {
    std::vector<std::string> out;
    SQLite::Statement q(db, std::string("SELECT name FROM ") + table + " ORDER BY rowid");
    while (q.executeStep())
        out.push_back(q.getColumn(0).getString());
    return out;
}

// The raw bytes of the whole file. Comparing them before and after a session shows that nothing at
// all reached the file.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST_F(RefEdit, AddsWritesAndDeletesRowsInStoredOrder) {
    SQLite::Database db(standardDb(), SQLite::OPEN_READWRITE);
    TableCursor c(db, "isol");
    // The standard isol table holds three rows, in rowid order "Минвата 50", "Пенополистирол" and
    // "Половинка".
    ASSERT_EQ(c.count(), 3);

    const std::string_view all[] = {"name", "thickness", "htk"};
    const Value added[] = {text(" "), integer(25), real(0.001)};
    c.add(all, added);
    EXPECT_EQ(c.count(), 4);
    EXPECT_EQ(nameAt(c), " "); // the new row is the last and current one
    // Stepping past the last row sets eof. moveLast then returns to the added row for the update.
    c.moveNext();
    EXPECT_TRUE(c.eof());
    c.moveLast();

    // Only the columns given are written, each with its own type.
    const std::string_view some[] = {"name", "htk"};
    const Value changed[] = {text("Новая"), real(0.5)};
    c.update(some, changed);
    const auto row = c.read(all);
    EXPECT_EQ(row[0].text, "Новая");
    // The thickness, not named in the update, keeps the integer 25 the add wrote.
    EXPECT_EQ(row[1].type, Value::Type::Integer);
    EXPECT_EQ(row[1].integer, 25);
    EXPECT_EQ(row[2].type, Value::Type::Real);
    EXPECT_DOUBLE_EQ(row[2].real, 0.5);

    // Deleting moves to the next row, or to the new last row.
    c.moveFirst();
    c.moveNext();
    // With the cursor on row 2, the lambda takes row 3's bookmark and steps back. remove then
    // deletes row 2 and must land on the row with that bookmark.
    const std::int64_t third = [&] {
        c.moveNext();
        const auto b = c.bookmark();
        c.movePrevious();
        return b;
    }();
    c.remove(); // "Пенополистирол"
    EXPECT_EQ(nameAt(c), "Половинка");
    EXPECT_EQ(c.bookmark(), third);
    c.moveLast();
    // Removing the last row leaves the cursor on the new last row, "Половинка", not at eof.
    c.remove(); // "Новая", the last
    EXPECT_EQ(nameAt(c), "Половинка");
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(names(db), (std::vector<std::string>{"Минвата 50", "Половинка"}));
    c.moveFirst();
    // Stepping before the first row also reports eof, as stepping past the last does.
    c.movePrevious();
    EXPECT_TRUE(c.eof());
    // A bookmark with no row behind it throws DataError rather than leaving the cursor anywhere.
    EXPECT_THROW(c.gotoBookmark(12345), DataError);
}

TEST_F(RefEdit, DuplicateNamesAreToldApartFromOtherFailures) {
    SQLite::Database db(standardDb(), SQLite::OPEN_READWRITE);
    TableCursor c(db, "isol");
    const std::string_view name[] = {"name"};
    const Value taken[] = {text("Пенополистирол")};

    // Renaming to a name another row has throws DuplicateNameError. The current row keeps its old
    // name.
    EXPECT_THROW(c.update(name, taken), DuplicateNameError);
    EXPECT_EQ(nameAt(c), "Минвата 50"); // unchanged, still current

    const std::string_view all[] = {"name", "thickness", "htk"};
    const Value again[] = {text("Минвата 50"), integer(25), real(0.001)};
    // Adding a duplicate neither adds a row nor moves the cursor.
    EXPECT_THROW(c.add(all, again), DuplicateNameError);
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(nameAt(c), "Минвата 50");

    // A missing value breaks another constraint: a failure, but no duplicate.
    const std::string_view thickness[] = {"thickness"};
    // A default Value writes NULL into the thickness column. The handlers tell the duplicate
    // report apart from the general DataError with its Russian message.
    const Value missing[] = {Value{}};
    try {
        c.update(thickness, missing);
        FAIL() << "a NULL thickness was written";
    } catch (const DuplicateNameError&) {
        FAIL() << "a NULL thickness reported as a duplicate name";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("Значение не допускается таблицей."),
                  std::string::npos);
    }
    // The statement is usable again after its failure.
    const Value fine[] = {text("Минвата 60")};
    c.update(name, fine);
    EXPECT_EQ(nameAt(c), "Минвата 60");
}

TEST_F(RefEdit, TheSessionsTransactionKeepsTheFileUntilCommit) {
    const std::string path = standardDb();
    const std::string before = bytesOf(path);
    const std::string_view all[] = {"name", "thickness", "htk"};
    const Value row[] = {text("Новая"), integer(30), real(0.03)};
    const std::string_view name[] = {"name"};
    const Value renamed[] = {text("Вата")};

    {
        // The session opens the file for writing and starts a transaction. Every cursor change
        // below stays inside it until commit or rollback.
        EditSession s(path, schemaOf(TableKind::Isol));
        ASSERT_FALSE(s.readOnly());
        s.cursor().add(all, row);
        s.cursor().moveFirst();
        s.cursor().update(name, renamed);
        s.cursor().moveLast();
        s.cursor().moveNext();
        s.cursor().moveFirst();
        s.cursor().remove();
        // The views' own connection reads the file as it was.
        SQLite::Database views(path, SQLite::OPEN_READONLY);
        EXPECT_EQ(names(views).size(), 3u);
        EXPECT_EQ(names(views).front(), "Минвата 50");
        s.rollback();
        EXPECT_FALSE(s.inTransaction());
    }
    // After the rollback the file is byte for byte as before.
    EXPECT_EQ(bytesOf(path), before);

    { // destroyed without a decision: nothing stays either
        EditSession s(path, schemaOf(TableKind::Isol));
        s.cursor().add(all, row);
    }
    // The session was destroyed without commit or rollback, and the file still matches its first
    // bytes.
    EXPECT_EQ(bytesOf(path), before);

    {
        EditSession s(path, schemaOf(TableKind::Isol));
        s.cursor().update(name, renamed);
        s.commit();
    }
    SQLite::Database db(path, SQLite::OPEN_READONLY);
    // Only a committed change is seen by a new connection.
    EXPECT_EQ(names(db).front(), "Вата");

    // A path with no database behind it makes the session's constructor throw DataError.
    EXPECT_THROW(EditSession(dir.string() + "/missing.mdb", schemaOf(TableKind::Isol)), DataError);
}
