// Where an installed program finds its files, and the user's copies of the
// databases it writes: made once from the shipped files, and brought up to
// date with a newer shipped file without losing what the user did.
#include "model/errors.h"
#include "model/program_folder.h"
#include "os/os.h"
#include "refdb/user_copy.h"
#include "temp_folder.h"

#include <SQLiteCpp/SQLiteCpp.h>

using namespace brumalo;
using namespace brumalo::refdb;
using brumalo::test::readAll;

namespace {

namespace fs = std::filesystem;

class UserFiles : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        fs::create_directories(dir / "app");
        files = UserCopy::of(path("app"), path("data"), "brumalo.mdb");
    }

    // Runs SQL in a database file.
    static void exec(const std::string& db, const std::string& sql) {
        SQLite::Database conn(db, SQLite::OPEN_READWRITE);
        conn.exec(sql);
    }

    // "name=value,value" for every row of a table, in stored order.
    static std::vector<std::string> rows(const std::string& db, const std::string& table) {
        SQLite::Database conn(db, SQLite::OPEN_READONLY);
        SQLite::Statement q(conn, "SELECT * FROM " + table + " ORDER BY rowid");
        std::vector<std::string> out;
        while (q.executeStep()) {
            std::string row = q.getColumn(0).getString() + "=";
            for (int k = 1; k < q.getColumnCount(); ++k)
                row += (k > 1 ? "," : "") + q.getColumn(k).getString();
            out.push_back(row);
        }
        return out;
    }

    UserCopy files;
};

using Rows = std::vector<std::string>;

} // namespace

TEST_F(UserFiles, TheProgramFolderIsBesideTheExecutableOrTheInstalledShareFolder) {
    const fs::path prefix = dir / "prefix";
    const fs::path bin = prefix / "bin";
    fs::create_directories(bin);
    // Nothing beside the executable and nothing installed: the executable's folder.
    EXPECT_EQ(model::programFolder(bin.string()), bin.string());

    const fs::path installed = (bin / model::installedFolderFromBin()).lexically_normal();
    fs::create_directories(installed);
    // (<prefix>/share/brumalo on Linux, the folder "data" beside it on Windows.)
    EXPECT_EQ(model::programFolder(bin.string()), installed.string());
    EXPECT_EQ(model::programFolder(bin.string() + "/"), installed.string());

    // A build folder, or a portable copy of it, holds the files itself.
    for (const char* file : {"brumalo.mdb", "brumalorf.mdb", "brumaloprnr.rpt"}) {
        test::writeAll((bin / file).string(), "x");
        EXPECT_EQ(model::programFolder(bin.string()), bin.string()) << file;
        fs::remove(bin / file);
    }
}

// A copy whose folder holds the marker file keeps its settings and data
// beside itself and never names the user's folders; a folder of that name is
// no marker.
TEST_F(UserFiles, APortableCopyKeepsItsSettingsAndDataBesideItself) {
    const fs::path bin = dir / os::pathFromUtf8("Брумало портативная");
    fs::create_directories(bin / "portable");
    const std::string exeDir = os::utf8Of(bin);
    const std::optional<fs::path> root = os::userDataRoot();
    for (const model::UserPlaces& installed :
         {model::userPlaces(exeDir), model::userPlaces(path("app"))}) {
        EXPECT_FALSE(installed.portable);
        EXPECT_EQ(installed.settingsFile, "");
        EXPECT_EQ(installed.dataFolder, root ? os::utf8Of(*root / "brumalo") : "");
    }

    fs::remove(bin / "portable");
    test::writeAll(os::utf8Of(bin / "portable"), "");
    const model::UserPlaces portable = model::userPlaces(exeDir);
    EXPECT_TRUE(portable.portable);
    EXPECT_EQ(os::pathFromUtf8(portable.settingsFile), bin / "Brumalo 2.0r.ini");
    EXPECT_EQ(os::pathFromUtf8(portable.dataFolder), bin / "brumalo");
}

TEST_F(UserFiles, FirstUseCopiesTheShippedFileAndItsBaseOnceAndNeverOverwritesTheCopy) {
    test::buildStandardDatabase(files.shipped);
    // The program's own paths, with the system's separator.
    const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
    EXPECT_EQ(files.copy, path("data") + sep + "brumalo.mdb");
    EXPECT_EQ(files.base, path("data") + sep + "shipped" + sep + "brumalo.mdb");

    ASSERT_TRUE(makeUserCopy(files));
    EXPECT_EQ(readAll(files.copy), readAll(files.shipped));
    EXPECT_EQ(readAll(files.base), readAll(files.shipped));
    EXPECT_TRUE(test::ownerMayWrite(files.copy));
    EXPECT_FALSE(shippedChanged(files));

    exec(files.copy, "DELETE FROM isol");
    const std::string edited = readAll(files.copy);
    EXPECT_FALSE(makeUserCopy(files));
    EXPECT_EQ(readAll(files.copy), edited);
    EXPECT_FALSE(shippedChanged(files));

    exec(files.shipped, "INSERT INTO city VALUES ('Западный', 40, 28, 50)");
    EXPECT_TRUE(shippedChanged(files));
    fs::remove(files.shipped);
    EXPECT_FALSE(shippedChanged(files)); // nothing shipped: nothing to offer
}

TEST_F(UserFiles, ACopyThatCannotBeMadeFailsWithItsCauseAndLeavesNoFile) {
    try {
        (void)makeUserCopy(files);
        FAIL() << "a missing shipped file was copied";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(files.shipped), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("не найдены"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(files.copy));

    test::buildStandardDatabase(files.shipped);
    test::writeAll(path("data"), "a file where the data folder should be");
    EXPECT_THROW((void)makeUserCopy(files), FileError);
    EXPECT_EQ(readAll(path("data")), "a file where the data folder should be");
}

TEST_F(UserFiles, ANewerShippedFileBringsItsNewRowsAndCorrectionsAndKeepsTheUsersRows) {
    test::buildStandardDatabase(files.shipped);
    ASSERT_TRUE(makeUserCopy(files));
    // What the user did with the editors.
    exec(files.copy, "UPDATE isol SET htk = 0.034 WHERE name = 'Пенополистирол';"
                     "INSERT INTO isol VALUES ('Своя', 80, 0.05);"
                     "DELETE FROM fen WHERE name = 'Ровно';"
                     "UPDATE city SET geolat = -34.0 WHERE name = 'Южный';"); // same value
    // What the next version ships.
    exec(files.shipped, "UPDATE isol SET htk = 0.041 WHERE name = 'Минвата 50';"
                        "UPDATE isol SET htk = 0.036 WHERE name = 'Пенополистирол';"
                        "DELETE FROM isol WHERE name = 'Половинка';"
                        "INSERT INTO isol VALUES ('Своя', 90, 0.06), ('Новая вата', 60, 0.039);"
                        "UPDATE fen SET shgc = 0.02 WHERE name = 'Ровно';"
                        "UPDATE city SET hwtemp = 31 WHERE name = 'Южный';"
                        "INSERT INTO city VALUES ('Западный', 40, 28, 50);");
    ASSERT_TRUE(shippedChanged(files));

    const ShippedUpdate update = planShippedUpdate(files);
    EXPECT_EQ(update.added(), 2);     // Новая вата, Западный
    EXPECT_EQ(update.corrected(), 2); // Минвата 50, Южный
    applyShippedUpdate(files, update);

    EXPECT_EQ(rows(files.copy, "isol"),
              (Rows{"Минвата 50=50,0.041", "Пенополистирол=100,0.034", "Половинка=50.5,0.05",
                    "Своя=80,0.05", "Новая вата=60,0.039"}));
    EXPECT_EQ(rows(files.copy, "fen"), (Rows{"Стеклопакет=2.8,0.6", "Дверь глухая=1.5,0.005"}));
    EXPECT_EQ(rows(files.copy, "city"),
              (Rows{"Южный=-34,31,45", "Северный=60,24,55", "Западный=40,28,50"}));
    // The shipped file is now the base: nothing more to offer.
    EXPECT_FALSE(shippedChanged(files));
    EXPECT_TRUE(planShippedUpdate(files).rows.empty());
}

// A copy made before rows kept their basis: a newer shipped file gives it
// the basis of every row the user left as shipped, brings its new rows with
// theirs, and leaves the rows the user changed of unknown basis. With no row
// to add or correct, the bases alone are an update.
TEST_F(UserFiles, ANewerShippedFileGivesTheUntouchedRowsOfAnOldCopyTheirBasis) {
    const std::string marked = "ALTER TABLE city ADD COLUMN basis TEXT;"
                               "UPDATE city SET basis = 'sp131';";
    for (const bool newRow : {true, false}) {
        SCOPED_TRACE(newRow ? "with a new row" : "bases only");
        fs::remove_all(dir / "data");
        fs::remove(files.shipped);
        test::buildStandardDatabase(files.shipped);
        ASSERT_TRUE(makeUserCopy(files));
        exec(files.copy, "UPDATE city SET hwtemp = 29 WHERE name = 'Южный';");
        exec(files.shipped, marked + (newRow ? "INSERT INTO city VALUES "
                                               "('Западный', 40, 28, 50, 'ashrae2013');"
                                             : ""));
        const ShippedUpdate update = planShippedUpdate(files);
        EXPECT_EQ(update.added(), newRow ? 1 : 0);
        EXPECT_EQ(update.corrected(), 0);
        ASSERT_EQ(update.bases.size(), 1U);
        EXPECT_EQ(update.bases[0].name, "Северный");
        applyShippedUpdate(files, update);
        Rows expected{"Южный=-34,29,45,", "Северный=60,24,55,sp131"};
        if (newRow)
            expected.push_back("Западный=40,28,50,ashrae2013");
        EXPECT_EQ(rows(files.copy, "city"), expected);
        const ShippedUpdate again = planShippedUpdate(files);
        EXPECT_TRUE(again.rows.empty() && again.bases.empty());
    }
}

TEST_F(UserFiles, WithoutABaseEveryRowOfTheCopyCountsAsTheUsers) {
    test::buildStandardDatabase(files.shipped);
    ASSERT_TRUE(makeUserCopy(files));
    fs::remove(files.base);
    exec(files.shipped, "UPDATE isol SET htk = 0.041 WHERE name = 'Минвата 50';"
                        "INSERT INTO fen VALUES ('Витраж', 3.0, 0.5);");
    ASSERT_TRUE(shippedChanged(files));
    const ShippedUpdate update = planShippedUpdate(files);
    ASSERT_EQ(update.rows.size(), 1U);
    EXPECT_EQ(update.rows[0].values[0].text, "Витраж");
    EXPECT_FALSE(update.rows[0].correction);
}

TEST_F(UserFiles, AnUpdateThatFailsHalfwayLeavesTheCopyAndTheOfferAsTheyWere) {
    test::buildStandardDatabase(files.shipped);
    ASSERT_TRUE(makeUserCopy(files));
    exec(files.copy, "CREATE TRIGGER no_cities BEFORE INSERT ON city "
                     "BEGIN SELECT RAISE(ABORT, 'no new cities'); END;");
    exec(files.shipped, "UPDATE isol SET htk = 0.041 WHERE name = 'Минвата 50';"
                        "INSERT INTO city VALUES ('Западный', 40, 28, 50);");
    const std::string before = readAll(files.copy);
    const ShippedUpdate update = planShippedUpdate(files);
    ASSERT_EQ(update.rows.size(), 2U);
    try {
        applyShippedUpdate(files, update);
        FAIL() << "the update went through";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(files.copy), std::string::npos) << e.what();
    }
    EXPECT_EQ(readAll(files.copy), before);
    EXPECT_TRUE(shippedChanged(files)); // offered again next time
}
