// The shipped reference databases and the checks that guard the rows they
// are built from.
#include "model/program_files.h"
#include "refdb/collation.h"
#include "refdb/ref_table.h"
#include "refdb/value.h"
#include "temp_folder.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace brumalo;
using namespace brumalo::refdb;

namespace {

// These three paths come from compile definitions set by the build.
const std::string kProgramDir = BRUMALO_PROGRAM_DIR;
const std::string kDataDir = BRUMALO_DATA_DIR;
// The folder the rows of data/ were delivered in; absent outside the
// developers' machines.
const std::filesystem::path kRefDataDir = BRUMALO_REFDATA_DIR;

std::string programFile(std::string_view name) {
    return kProgramDir + "/" + std::string(name);
}

// The data rows of a table file, split at ';' (header and comments left out).
std::vector<std::vector<std::string>> rowsOf(const std::string& path) {
    // rowsOf skips blank lines and lines starting with '#'. The first line left is the header,
    // caught by std::exchange: the first time it returns the old false and sets the flag to true.
    // Fields are split at every ';' with no quote handling. A trailing ';' gives no empty last
    // field, and CR characters are not stripped.
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    bool header = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (!std::exchange(header, true))
            continue;
        std::vector<std::string> fields;
        std::istringstream fieldsIn(line);
        for (std::string f; std::getline(fieldsIn, f, ';');)
            fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

// Every row of the files is in the loaded table with exactly its figures,
// and the table holds nothing else.
void expectTableHolds(RefTable& table, const std::vector<std::string>& files) {
    // count adds up the rows of all the files. Each number field is compared with std::stod of its
    // own text. Because entries also hold the extra entry, the size must be count + 1. The check
    // fails if the table has a row no file has, or if two file rows share a name and so load as
    // one.
    std::size_t count = 0;
    for (const std::string& file : files) {
        for (const auto& row : rowsOf(kDataDir + "/" + file)) {
            ++count;
            ASSERT_TRUE(table.holds(row[0])) << file << ": " << row[0];
            const std::vector<Value> got = table.lookup(row[0]);
            ASSERT_EQ(got.size(), row.size());
            EXPECT_EQ(toText(got[0], "name"), row[0]);
            for (std::size_t k = 1; k < row.size(); ++k)
                EXPECT_EQ(toDouble(got[k], "number"), std::stod(row[k])) << file << ": " << row[0];
        }
    }
    EXPECT_EQ(table.entries().size(), count + 1) << table.tableName();
}

} // namespace

TEST(ShippedData, BothDatabasesLoadEveryRowOfTheirFiles) {
    // The CIS database builds its city table from two files, the Russian one from one file. isol
    // and fen come from the same files in both databases.
    const struct {
        std::string_view db;
        std::vector<std::string> cityFiles;
    } cases[] = {
        {model::CisDatabaseFile, {"city-cis-other.csv", "city-cis.csv"}},
        {model::RussiaDatabaseFile, {"city-rf.csv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.db));
        RefTables t;
        // Comparing with an empty vector, rather than testing empty(), prints any failure messages
        // in the test output.
        EXPECT_EQ(t.loadAll(programFile(c.db)), std::vector<std::string>{});
        expectTableHolds(t.isol, {"isol.csv"});
        expectTableHolds(t.fen, {"fen.csv"});
        expectTableHolds(t.city, c.cityFiles);
    }
}

TEST(ShippedData, CityTablesHoldTheRowsOfTheirFilesVerbatim) {
    // Read straight from the database, in stored order: each figure is the
    // whole number of the file, stored as one, and no row is added, dropped
    // or reordered.
    const struct {
        std::string_view db;
        std::vector<std::string> cityFiles;
        std::size_t rows;
    } cases[] = {
        {model::CisDatabaseFile, {"city-cis-other.csv", "city-cis.csv"}, 134},
        {model::RussiaDatabaseFile, {"city-rf.csv"}, 241},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.db));
        std::vector<std::vector<std::string>> expected;
        for (const std::string& file : c.cityFiles)
            for (auto& row : rowsOf(kDataDir + "/" + file))
                expected.push_back(std::move(row));
        SQLite::Database db(programFile(c.db), SQLite::OPEN_READONLY);
        SQLite::Statement q(db, "SELECT name, geolat, hwtemp, hwhum FROM city ORDER BY rowid");
        std::size_t k = 0;
        for (; q.executeStep(); ++k) {
            // Asserting before indexing stops the loop at the first surplus row instead of reading
            // past the end of expected.
            ASSERT_LT(k, expected.size()) << "extra row " << q.getColumn(0).getString();
            const auto& want = expected[k];
            ASSERT_EQ(want.size(), 4u) << want[0];
            EXPECT_EQ(q.getColumn(0).getString(), want[0]);
            for (int col = 1; col <= 3; ++col) {
                EXPECT_TRUE(q.getColumn(col).isInteger()) << want[0] << " column " << col;
                EXPECT_EQ(std::to_string(q.getColumn(col).getInt64()),
                          want[static_cast<std::size_t>(col)])
                    << want[0] << " column " << col;
            }
        }
        EXPECT_EQ(k, expected.size());
        // The two databases hold 134 and 241 city rows.
        EXPECT_EQ(k, c.rows);
    }
}

TEST(ShippedData, DataFilesAreByteCopiesOfTheDeliveredOnes) {
    namespace fs = std::filesystem;
    // The test is skipped on machines without the delivered folder. Only files found in that
    // folder are checked, so extra files under data/ pass unnoticed.
    if (!fs::is_directory(kRefDataDir))
        GTEST_SKIP() << "no delivered reference data at " << kRefDataDir.string()
                     << " to compare with (configure BRUMALO_REFDATA_DIR)";
    // The file is read in binary, so line ends and a byte order mark count in the comparison.
    const auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        EXPECT_TRUE(in) << path;
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Every delivered file is shipped: the tables in data/, their provenance
    // (the sources files, the audit rows and the README) in data/sources/.
    for (const fs::directory_entry& e : fs::directory_iterator(kRefDataDir)) {
        const std::string name = e.path().filename().string();
        // A .csv whose name contains neither "-sources" nor "-rows" is a table and must sit
        // directly in data/. Every other file must sit in data/sources/.
        const bool table = e.path().extension() == ".csv" &&
                           name.find("-sources") == std::string::npos &&
                           name.find("-rows") == std::string::npos;
        const fs::path shipped = fs::path(kDataDir) / (table ? name : "sources/" + name);
        ASSERT_TRUE(fs::exists(shipped)) << name << " is not shipped as " << shipped;
        EXPECT_TRUE(bytes(shipped) == bytes(e.path())) << shipped << " differs from " << e.path();
    }
}

TEST(ShippedData, TheCityListIsInRussianAlphabeticalOrder) {
    refdb::RefTables rf;
    ASSERT_TRUE(rf.loadAll(programFile(model::RussiaDatabaseFile)).empty());
    const auto& entries = rf.city.entries();
    // The file's 241 rows plus the extra entry make 242.
    ASSERT_EQ(entries.size(), 242u);
    EXPECT_EQ(entries[0], "(параметры по умолчанию)");
    EXPECT_EQ(entries[1], "Абакан");
    EXPECT_EQ(entries.back(), "Ярославль");
    // The loop starts at 2, which skips the pair that includes the extra entry, since that entry
    // is outside the alphabetical order. nameLess must hold strictly for each later neighbouring
    // pair, so a duplicate name also fails.
    for (std::size_t k = 2; k < entries.size(); ++k)
        EXPECT_TRUE(refdb::nameLess(entries[k - 1], entries[k]))
            << entries[k - 1] << " / " << entries[k];
    // "ё" sorts right after "е", before "ж" … "я": Олёкминск comes before Олонец.
    const auto at = [&](std::string_view name) {
        // at gives a name's index, or the list's size if the name is absent. The +1 check
        // therefore demands that the two names are neighbours.
        return std::find(entries.begin(), entries.end(), name) - entries.begin();
    };
    EXPECT_EQ(at("Олёкминск") + 1, at("Олонец"));
}

// Every shipped city keeps the basis of its figures: the Russian rows
// СП 131.13330, the other countries' rows the kind their provenance states.
TEST(ShippedData, EveryCityKeepsTheBasisOfItsFigures) {
    // "Москва" is in both databases and must have the same basis in each.
    const struct {
        std::string_view db;
        const char* city;
        ClimateBasis basis;
    } cases[] = {
        {model::RussiaDatabaseFile, "Москва", ClimateBasis::Sp131},
        {model::CisDatabaseFile, "Москва", ClimateBasis::Sp131},
        {model::CisDatabaseFile, "Туркестан", ClimateBasis::Snip2301},
        {model::CisDatabaseFile, "Таллин", ClimateBasis::Ashrae2013},
        {model::CisDatabaseFile, "Алматы", ClimateBasis::Ashrae2013},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.db) + ": " + c.city);
        RefTables t;
        ASSERT_TRUE(t.loadAll(programFile(c.db)).empty());
        EXPECT_EQ(t.city.basisOf(c.city), c.basis);
    }
    for (const std::string_view file : {model::RussiaDatabaseFile, model::CisDatabaseFile}) {
        SQLite::Database db(programFile(file), SQLite::OPEN_READONLY);
        // Any row whose basis is NULL or is not one of the three accepted texts is counted. That
        // count must be zero in both shipped files.
        SQLite::Statement q(db, "SELECT count(*) FROM city WHERE basis IS NULL OR basis NOT IN "
                                "('sp131', 'snip23-01', 'ashrae2013')");
        ASSERT_TRUE(q.executeStep());
        EXPECT_EQ(q.getColumn(0).getInt(), 0) << file;
    }
}

TEST(ShippedData, SpotRowsReadBackExactly) {
    RefTables rf;
    ASSERT_TRUE(rf.loadAll(programFile(model::RussiaDatabaseFile)).empty());
    // These are fixed figures from the Russian database. "Туркестан" is only in the CIS file, and
    // "Абакан" is only in the Russian one.
    const auto city = rf.city.lookup("Москва");
    EXPECT_EQ(toInt32(city[1], "geolat"), 56);
    EXPECT_EQ(toInt32(city[2], "hwtemp"), 26);
    EXPECT_EQ(toInt32(city[3], "hwhum"), 55);
    const auto isol = rf.isol.lookup("Минплита каменная");
    EXPECT_EQ(toInt32(isol[1], "thickness"), 100);
    EXPECT_DOUBLE_EQ(toDouble(isol[2], "htk"), 0.048);
    const auto fen = rf.fen.lookup("Дерево/ПВХ 2ст солнцезащ.");
    EXPECT_DOUBLE_EQ(toDouble(fen[1], "u"), 2.215);
    EXPECT_DOUBLE_EQ(toDouble(fen[2], "shgc"), 0.31);
    EXPECT_FALSE(rf.city.holds("Туркестан"));

    RefTables cis;
    ASSERT_TRUE(cis.loadAll(programFile(model::CisDatabaseFile)).empty());
    const auto other = cis.city.lookup("Туркестан");
    EXPECT_EQ(toInt32(other[1], "geolat"), 43);
    EXPECT_EQ(toInt32(other[2], "hwtemp"), 37);
    EXPECT_EQ(toInt32(other[3], "hwhum"), 17);
    EXPECT_TRUE(cis.city.holds("Москва"));
    EXPECT_FALSE(cis.city.holds("Абакан"));
}

// brumalo-mkdb run on small files of a temporary folder.
class Mkdb : public TempFolder {
protected:
    void write(const std::string& name, const std::string& text) const {
        // Writing in binary keeps each "\n" as written, so the tests control line ends and bytes
        // exactly.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // This is a set the build accepts. city.csv and city2.csv feed one city table, and city2.csv
    // opens with a comment line. sources.csv shows three ways of giving a basis: Город leaves the
    // basis column empty and names СП 131, Другой is quoted and states kind 1 with СНиП 23-01, and
    // the 30-character name states kind 2 with ASHRAE. The doubled quotes inside a quoted field
    // stand for a single quote character.
    void writeValidSet() const {
        write("isol.csv", "name;thickness;htk\nПлита;100;0.040\nМаты;50;0.050\n");
        write("fen.csv", "name;u;shgc\nОкно;2.500;0.620\n");
        write("city.csv", "name;geolat;hwtemp;hwhum\nГород;56;26;55\n");
        // The longest name a city may have: 30 characters.
        write("city2.csv", "# more cities\nname;geolat;hwtemp;hwhum\nДругой;43;37;17\n"
                           "Абвгдежзийклмнопрстуфхцчшщъыьэ;-34;30;45\n");
        // One row of each basis: the document the source names, and in a
        // file with a "basis" column the kind it states.
        write("sources.csv",
              "name;basis;source;note\nГород;;\"СП 131.13330, табл. 4.1; графа 3\";x\n"
              "\"Другой\";\"kind 1: t 0,98\";\"СНиП 23-01-99, table 2\";\"a \"\"b\"\"\"\n"
              "Абвгдежзийклмнопрстуфхцчшщъыьэ;kind 2: ASHRAE;ASHRAE Handbook - Fundamentals 2013, "
              "ch. 14;y\n");
    }
    struct Run {
        int status;
        std::string output;
    };
    // The tool runs with "refdb", the output path, the four table files in order, and --sources
    // with its file. Paths are joined with "/" because the failure tests search the output for
    // exactly dir + "/" + file.
    Run mkdb() const {
        const std::string d = dir.string() + "/";
        const test::ProgramRun run = test::runProgram(
            BRUMALO_MKDB, {"refdb", d + "out.mdb", d + "isol.csv", d + "fen.csv", d + "city.csv",
                           d + "city2.csv", "--sources", d + "sources.csv"});
        return {run.status, run.output};
    }
};

// The two city files merge into one table, which lists the extra entry first and then the names in
// nameLess order.
TEST_F(Mkdb, AValidSetBuildsOneCityTableFromAllItsFiles) {
    writeValidSet();
    const Run run = mkdb();
    ASSERT_EQ(run.status, 0) << run.output;
    RefTables t;
    EXPECT_TRUE(t.loadAll((dir / "out.mdb").string()).empty());
    EXPECT_EQ(t.city.entries(),
              (std::vector<std::string>{"(параметры по умолчанию)",
                                        "Абвгдежзийклмнопрстуфхцчшщъыьэ", "Город", "Другой"}));
    EXPECT_EQ(t.city.basisOf("Город"), ClimateBasis::Sp131);
    EXPECT_EQ(t.city.basisOf("Другой"), ClimateBasis::Snip2301);
    EXPECT_EQ(t.city.basisOf("Абвгдежзийклмнопрстуфхцчшщъыьэ"), ClimateBasis::Ashrae2013);
}

TEST_F(Mkdb, ABrokenRowStopsTheBuildNamingFileLineAndReason) {
    const struct {
        const char* what;
        const char* file;
        const char* text;
        const char* where;
        const char* reason;
    } cases[] = {
        {"duplicate name", "isol.csv", "name;thickness;htk\nПлита;100;0.040\nПлита;50;0.050\n",
         "isol.csv:3", "duplicate name Плита"},
        {"same name in two city files", "city2.csv", "name;geolat;hwtemp;hwhum\nГород;43;37;17\n",
         "city2.csv:2", "duplicate name Город"},
        {"apostrophe", "fen.csv", "name;u;shgc\nОкно д'Арк;2.500;0.620\n", "fen.csv:2",
         "apostrophe"},
        {"name too long", "city.csv",
         "name;geolat;hwtemp;hwhum\nАбвгдежзийклмнопрстуфхцчшщъыьэю;56;26;55\n", "city.csv:2",
         "1 to 30 characters"},
        {"value out of range", "city.csv", "name;geolat;hwtemp;hwhum\nГород;56;51;55\n",
         "city.csv:2", "\"hwtemp\" outside"},
        {"too many decimals", "fen.csv", "name;u;shgc\nОкно;2.5001;0.620\n", "fen.csv:2",
         "\"u\" has more than 3 decimals"},
        {"city without provenance", "sources.csv",
         "name;source\nГород;СП 131.13330, табл. 4.1\n"
         "Абвгдежзийклмнопрстуфхцчшщъыьэ;СП 131.13330, табл. 4.1\n",
         "city2.csv:3", "no provenance entry for Другой"},
        // The basis must be one the program knows, and the kind a row states
        // must agree with the document it names.
        {"provenance of no known basis", "sources.csv",
         "name;source\nГород;табл. 4.1\nДругой;СП 131.13330, табл. 4.1\n", "sources.csv:2",
         "the basis of Город is none of the known documents"},
        {"kind and document disagree", "sources.csv",
         "name;basis;source\nГород;;СП 131.13330, табл. 4.1\nДругой;kind 2: ASHRAE;СНиП 23-01-99\n",
         "sources.csv:3", "the basis of Другой is none of the known documents"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeValidSet();
        write(c.file, c.text);
        const Run run = mkdb();
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.output.find(dir.string() + "/" + c.where + ": "), std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find(c.reason), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.mdb"));
        EXPECT_FALSE(std::filesystem::exists(dir / "out.mdb.building"));
    }
}

TEST_F(Mkdb, ReadsTheFilesAsTheEditorsImportDoes) {
    // Quoted fields, a decimal comma, a byte order mark and CRLF lines: what
    // the editors' import takes, the build takes the same way.
    writeValidSet();
    // This line starts with a byte order mark, uses CRLF line ends, quotes a name that contains
    // ';', and writes u with a decimal comma. The build must read the name whole and read 2,5 as
    // 2.5.
    write("fen.csv", "\xEF\xBB\xBFname;u;shgc\r\n\"Окно; двойное\";2,5;0.620\r\n");
    const Run run = mkdb();
    ASSERT_EQ(run.status, 0) << run.output;
    SQLite::Database db((dir / "out.mdb").string(), SQLite::OPEN_READONLY);
    SQLite::Statement q(db, "SELECT name, u FROM fen");
    ASSERT_TRUE(q.executeStep());
    EXPECT_EQ(q.getColumn(0).getString(), "Окно; двойное");
    EXPECT_EQ(q.getColumn(1).getDouble(), 2.5);

    write("fen.csv", "name;u;shgc\n\"Окно;2.500;0.620\n");
    const Run broken = mkdb();
    EXPECT_EQ(broken.status, 2);
    EXPECT_NE(broken.output.find(dir.string() + "/fen.csv:2: unclosed quote"), std::string::npos)
        << broken.output;
}
