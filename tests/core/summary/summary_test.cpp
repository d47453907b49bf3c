/*
 * Tests the summary's parts that sit below the Summary document. These are the text format of a
 * summary file and its file form, the mapping of room paths to and from the summary's folder, the
 * SummaryTable that runs each room through the calculation and totals the results, and the CSV and
 * workbook exports. Table rows are compared with the cells the command-line calc prints for the
 * same file. Edits to a filled table are compared with a table filled afresh from the same list,
 * so the two ways of reaching a table must agree. Each fixture works in its own temporary folder,
 * and the example projects are read from the source tree.
 */
#include "calc/result_table.h"
#include "cli_runner.h"
#include "model/errors.h"
#include "model/number_text.h"
#include "model/project_file.h"
#include "model/units.h"
#include "os/os.h"
#include "shipped_tables.h"
#include "summary/summary_export.h"
#include "summary/summary_file.h"
#include "summary/summary_table.h"
#include "temp_folder.h"

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace brumalo;
using summary::Column;
namespace fs = std::filesystem;

using test::shippedTables;

namespace {

const std::string kExample = BRUMALO_SOURCE_DIR "/docs/examples/office.rcf";
const std::string kExampleWarnings = BRUMALO_SOURCE_DIR "/docs/examples/office-warnings.rcf";
const std::string& kDb = test::kShippedDb;

// A project whose construction list position does not exist: it cannot be shown.
std::string unshowableProject() {
    model::ProjectRecord r = model::readProjectFile(kExample);
    // A construction position that does not exist, encoded into a record that can still be
    // decoded; the failing-rooms test expects a Show failure for it.
    r.RoomConstr = 99;
    const model::RecordBytes bytes = model::encodeRecord(r);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// ---- the summary file -------------------------------------------------------

TEST(SummaryFile, AnyLabelAndPathRoundTrip) {
    summary::Document doc;
    doc.factorText = "0.85";
    // Labels with a tab, a newline and return, a leading #, a literal backslash-t and an empty
    // label, plus a path with a backslash and one with a space; formatting must escape or keep
    // each so that parsing gives back an equal document.
    doc.rooms = {{"Офис 101", "этаж 1/office.rcf"}, {"tab\there", "a\\b.rcf"},
                 {"lines\nand\rreturns", "c.rcf"},  {"# not a comment", "d e.rcf"},
                 {"\\t literally", "f.rcf"},        {"", "empty label.rcf"}};
    const std::string text = summary::formatSummary(doc);
    // The first line is the header that parseSummary demands; the refusal test below shows what
    // happens without it.
    EXPECT_EQ(text.substr(0, text.find('\n')), "Brumalo summary 1");
    const summary::Parsed back = summary::parseSummary(text);
    EXPECT_TRUE(back.problems.empty());
    EXPECT_EQ(back.document, doc);
    EXPECT_EQ(back.document.factor(), 0.85);
}

TEST(SummaryFile, ReadsByteOrderMarkCrLfAndComments) {
    // A UTF-8 byte order mark, CRLF endings, a comment line and a blank line are all accepted, and
    // the factor may follow the room lines.
    const summary::Parsed p = summary::parseSummary(
        "\xEF\xBB\xBF"
        "Brumalo summary 1\r\n# a comment\r\n\r\nroom\tА\ta.rcf\r\nfactor\t0.5\r\n");
    EXPECT_TRUE(p.problems.empty());
    ASSERT_EQ(p.document.rooms.size(), 1u);
    EXPECT_EQ(p.document.rooms[0], (summary::Room{"А", "a.rcf"}));
    EXPECT_EQ(p.document.factor(), 0.5);
}

// What the program does not understand is reported with its line and kept, so
// that saving the summary loses nothing.
TEST(SummaryFile, DamagedLinesAreReportedAndKept) {
    const struct {
        const char* line;
        const char* reason; // a part of the problem's text
    } cases[] = {
        {"window\tx\ty.rcf", "неизвестное слово «window»"},
        {"room\tbad \\q escape\tx.rcf", "escape"},
        {"room\tlabel only", "число полей"},
        {"room\tlabel\t", "не указан файл"},
        {"factor\t0.5\textra", "число полей"},
        {"factor\t0.7", "уже задан"}, // the second factor line
    };
    std::string text = "Brumalo summary 1\nfactor\t0.9\nroom\tA\ta.rcf\n";
    for (const auto& c : cases)
        text += std::string(c.line) + "\n";
    const summary::Parsed p = summary::parseSummary(text);
    ASSERT_EQ(p.problems.size(), std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].line);
        EXPECT_EQ(p.problems[k].line, static_cast<int>(k) + 4);
        EXPECT_NE(p.problems[k].text.find(cases[k].reason), std::string::npos)
            << p.problems[k].text;
        // keptLines holds each damaged line as written, in order, which is what lets formatSummary
        // put it back.
        EXPECT_EQ(p.document.keptLines[k], cases[k].line);
    }
    // The second factor line is refused rather than taken, so the first value, 0.9, stays.
    EXPECT_EQ(p.document.factor(), 0.9);
    // Written back and read again: the same document.
    EXPECT_EQ(summary::parseSummary(summary::formatSummary(p.document)).document, p.document);
}

TEST(SummaryFile, AFactorThatCannotBeUsedIsReportedNotChanged) {
    const struct {
        const char* text;
        std::optional<double> factor;
    } cases[] = {{"1", 1.0},
                 {"0.1", 0.1},
                 {"1.0", 1.0},
                 {".75", 0.75},
                 {"0.85", 0.85},
                 {"0.05", std::nullopt},
                 {"1.01", std::nullopt},
                 {"0", std::nullopt},
                 {"1,5", std::nullopt},
                 {"0,8", std::nullopt},
                 {"abc", std::nullopt},
                 {"-0.5", std::nullopt},
                 {"1e-1", std::nullopt},
                 {"", std::nullopt},
                 {" 0.5", std::nullopt},
                 {"nan", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const summary::Parsed p =
            summary::parseSummary("Brumalo summary 1\nfactor\t" + std::string(c.text) + "\n");
        EXPECT_EQ(p.document.factor(), c.factor);
        EXPECT_EQ(p.document.factorText, c.text);
        EXPECT_EQ(p.problems.size(), c.factor ? 0u : 1u);
        EXPECT_NE(summary::formatSummary(p.document).find("factor\t" + std::string(c.text) + "\n"),
                  std::string::npos);
    }
}

TEST(SummaryFile, NotASummaryOrALaterVersionIsRefused) {
    // An empty text, a missing header, a header without a number or with a non-number, versions 0
    // and 2, and a lower-case header are each refused with DataError rather than read as an empty
    // document.
    for (const char* text : {"", "room\tA\ta.rcf\n", "Brumalo summary\n", "Brumalo summary x\n",
                             "Brumalo summary 0\n", "Brumalo summary 2\n", "brumalo summary 1\n"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)summary::parseSummary(text), DataError);
    }
}

class SummaryFiles : public TempFolder {};

TEST_F(SummaryFiles, SaveIsAtomicAndAFailedSaveLeavesTheOldFile) {
    const std::string file = path("здание.rcs");
    summary::Document doc;
    doc.rooms = {{"Офис", "офис.rcf"}};
    summary::writeSummaryFile(file, doc);
    const std::string saved = test::readAll(file);
    EXPECT_EQ(summary::readSummaryFile(file).document, doc);

    doc.rooms.push_back({"Второй", "второй.rcf"});
    // Read-only, so the second write fails; the file must still hold the bytes of the first save.
    test::makeReadOnly(os::pathFromUtf8(file));
    EXPECT_THROW(summary::writeSummaryFile(file, doc), FileError);
    EXPECT_EQ(test::readAll(file), saved);
    // A folder that does not exist fails the same way.
    EXPECT_THROW(summary::writeSummaryFile(path("нет папки/x.rcs"), doc), FileError);
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SummaryFiles, PathsAreStoredRelativeToTheSummarysFolder) {
    // A room inside the summary's folder loses that folder's prefix, and one beside it climbs with
    // ..; resolveRoomPath must turn each stored form back into the same file after normalising.
    const std::string summaryPath = path("здание/сводка.rcs");
    const struct {
        std::string room;
        std::string stored;
    } cases[] = {{path("здание/этаж 1/офис.rcf"), "этаж 1/офис.rcf"},
                 {path("здание/офис.rcf"), "офис.rcf"},
                 {path("другое/офис.rcf"), "../другое/офис.rcf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        EXPECT_EQ(summary::storedRoomPath(summaryPath, c.room), c.stored);
        EXPECT_TRUE(fs::path(os::pathFromUtf8(summary::resolveRoomPath(summaryPath, c.stored)))
                        .lexically_normal() == os::pathFromUtf8(c.room).lexically_normal());
    }
    // The default label is the file name without its folder and extension.
    EXPECT_EQ(summary::defaultLabel(path("здание/Переговорная 2.rcf")), "Переговорная 2");
}

// A building's folder moved as a whole: its summary still finds its rooms.
TEST_F(SummaryFiles, ASummaryMovedWithItsFolderFindsItsRooms) {
    fs::create_directories(dir / os::pathFromUtf8("здание/этаж 1"));
    fs::copy_file(kExample, dir / os::pathFromUtf8("здание/этаж 1/офис.rcf"));
    summary::Document doc;
    // The stored path is relative, so it remains valid after the whole folder is renamed; roomsOf
    // resolves it from the moved summary's location.
    doc.rooms = {{"Офис", summary::storedRoomPath(path("здание/сводка.rcs"),
                                                  path("здание/этаж 1/офис.rcf"))}};
    summary::writeSummaryFile(path("здание/сводка.rcs"), doc);
    fs::rename(dir / os::pathFromUtf8("здание"), dir / os::pathFromUtf8("перенесено"));

    const std::string moved = path("перенесено/сводка.rcs");
    summary::SummaryTable table(shippedTables(), model::kInternational);
    const summary::Parsed p = summary::readSummaryFile(moved);
    table.fill(summary::roomsOf(p.document, moved), p.document.factor());
    ASSERT_EQ(table.rows().size(), 1u);
    EXPECT_FALSE(table.rows()[0].failure) << table.rows()[0].note;
    EXPECT_EQ(table.totals().missing, 0);
}

// ---- the table ------------------------------------------------------------

// Row by row the cells `brumalo-cli calc` gives for each file, and totals
// that are the sums of the rows as displayed; in both unit systems.
TEST(SummaryTable, RowsAreTheCalcCellsAndTotalsTheirSums) {
    // Each heat column of the summary paired with the calc result row whose cell it must repeat.
    const std::pair<Column, calc::Row> heat[] = {
        {Column::EnclosureTemp, calc::Row::EnclosureTemp},
        {Column::EnclosureSolar, calc::Row::EnclosureSolar},
        {Column::ApertureTemp, calc::Row::ApertureTemp},
        {Column::ApertureSolar, calc::Row::ApertureSolar},
        {Column::Air, calc::Row::Air},
        {Column::Internal, calc::Row::Internal},
        {Column::Margin, calc::Row::Margin},
        {Column::CoolingLoad, calc::Row::CoolingLoad}};
    for (const char* units : {"si", "us"}) {
        SCOPED_TRACE(units);
        const std::int16_t us =
            std::string(units) == "us" ? model::kAmerican : model::kInternational;
        summary::SummaryTable table(shippedTables(), us);
        table.fill({{"a", kExample}, {"b", kExampleWarnings}, {"c", kExample}}, 0.8);
        for (const summary::Row& row : table.rows()) {
            SCOPED_TRACE(row.path);
            ASSERT_FALSE(row.failure);
            const test::CliRun calc =
                test::runCli({"calc", row.path, "--db", kDb, "--units", units, "--json"});
            ASSERT_EQ(calc.code, 0) << calc.err;
            const auto cells = nlohmann::json::parse(calc.out);
            for (const auto& [column, resultRow] : heat) {
                // The JSON key is the result table's cell name at twice the row's index; the row's
                // text for the column must equal that cell's text exactly.
                const std::string name(
                    calc::ResultTable::cellName(2 * static_cast<int>(resultRow)));
                EXPECT_EQ(row.text(column), cells[name].get<std::string>()) << name;
            }
            EXPECT_EQ(row.city, "Москва");
        }
        // The load per floor area is the load over the area, and the totals
        // the sums of what the rows show.
        for (const summary::ColumnDef& def : summary::columns()) {
            // Only summed columns are checked. The rows' numbers are added and then formatted with
            // the column's decimals, so the totals must equal the sum of what the rows show.
            if (!def.summed)
                continue;
            double sum = 0;
            for (const summary::Row& row : table.rows())
                sum += *row.number(def.column);
            EXPECT_EQ(table.totals().text(def.column), model::formatFixed(sum, def.decimals))
                << def.key;
        }
        const summary::Totals& t = table.totals();
        EXPECT_EQ(t.caption(), "Итого");
        // System load is the factor times the total cooling load, here 0.8, compared at one
        // decimal.
        EXPECT_EQ(model::formatFixed(*t.systemLoad, 1),
                  model::formatFixed(0.8 * *t.number(Column::CoolingLoad), 1));
        // Load per area in the totals is not a sum: it is the total load over the total floor
        // area, rounded as shown to one decimal.
        EXPECT_EQ(
            *t.number(Column::LoadPerArea),
            summary::roundShown(*t.number(Column::CoolingLoad) / *t.number(Column::FloorArea), 1));
    }
    summary::SummaryTable si(shippedTables(), model::kInternational);
    // One office at factor 1 in SI units, with fixed texts pinning the decimals of area, volume,
    // equipment and warnings.
    si.fill({{"a", kExample}}, 1.0);
    EXPECT_EQ(si.rows()[0].text(Column::FloorArea), "44.0");
    EXPECT_EQ(si.rows()[0].text(Column::Volume), "132.0");
    EXPECT_EQ(si.rows()[0].text(Column::Equipment), "28");
    EXPECT_EQ(si.rows()[0].text(Column::Warnings), "0");
    // Headings carry the unit of the table's unit system.
    EXPECT_EQ(summary::headingOf(Column::FloorArea, model::kAmerican), "Площадь пола (sq.ft)");
    EXPECT_EQ(summary::headingOf(Column::CoolingLoad, model::kAmerican),
              "Холодильная нагрузка (BTU/h)");
}

class SummaryRooms : public TempFolder {};

// A missing, damaged or foreign file stays in the table with calc's reason;
// the totals leave it out and say so; the summary file is not touched.
TEST_F(SummaryRooms, RoomsThatFailStayWithTheirReason) {
    // A record with an impossible construction and 2000 bytes that are no project at all; together
    // with the never-made missing.rcf and a good copy, they cover each kind of row.
    test::writeAll(path("damaged.rcf"), unshowableProject());
    test::writeAll(path("foreign.rcf"), std::string(2000, 'A'));
    fs::copy_file(kExample, dir / "ok.rcf");
    summary::Document doc;
    doc.factorText = "0.9";
    doc.rooms = {{"Нет", "missing.rcf"},
                 {"Повреждён", "damaged.rcf"},
                 {"Чужой", "foreign.rcf"},
                 {"Офис", "ok.rcf"}};
    const std::string file = path("сводка.rcs");
    summary::writeSummaryFile(file, doc);
    const std::string before = test::readAll(file);

    summary::SummaryTable table(shippedTables(), model::kInternational);
    table.fill(summary::roomsOf(doc, file), doc.factor());
    using Kind = summary::RowFailure::Kind;
    const struct {
        std::optional<Kind> kind;
        const char* reason;
    } expected[] = {{Kind::File, "Не удалось прочитать файл"},
                    {Kind::Show, "не удаётся показать проект"},
                    {Kind::Show, "не удаётся показать проект"},
                    {std::nullopt, ""}};
    ASSERT_EQ(table.rows().size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        const summary::Row& row = table.rows()[k];
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.failure ? std::optional(row.failure->kind) : std::nullopt, expected[k].kind);
        if (row.failure) {
            // rfind at position 0 succeeds only when the reason begins with the expected text.
            EXPECT_EQ(row.failure->reason.rfind(expected[k].reason, 0), 0u) << row.failure->reason;
            EXPECT_EQ(row.text(Column::Note), row.failure->reason);
            EXPECT_EQ(row.text(Column::CoolingLoad), "");
            // The same words calc prints for that file.
            const test::CliRun calc = test::runCli({"calc", row.path, "--db", kDb});
            EXPECT_EQ(calc.err, "brumalo-cli: " + row.failure->reason + "\n");
        }
    }
    const summary::Totals& t = table.totals();
    // Three of the four rooms fail, so the totals equal the fourth room's figures and the caption
    // counts 3 of 4 missing.
    EXPECT_EQ(t.missing, 3);
    EXPECT_EQ(t.caption(), "Итого (неполные: нет 3 из 4 помещений)");
    EXPECT_EQ(t.number(Column::CoolingLoad), table.rows()[3].number(Column::CoolingLoad));
    // Filling the table only reads: the summary file keeps its bytes.
    EXPECT_EQ(test::readAll(file), before);
}

TEST_F(SummaryRooms, OneChangedFileUpdatesItsRowAndTheTotals) {
    fs::copy_file(kExample, dir / "a.rcf");
    fs::copy_file(kExample, dir / "b.rcf");
    summary::SummaryTable table(shippedTables(), model::kAmerican);
    table.fill({{"a", path("a.rcf")}, {"b", path("b.rcf")}}, 0.5);
    // A copy of row 0 taken beforehand, to show that updateRow(1) leaves the other row alone.
    const summary::Row untouched = table.rows()[0];

    fs::copy_file(kExampleWarnings, dir / "b.rcf", fs::copy_options::overwrite_existing);
    // updateRow reruns just row 1 from disk; its numbers and the totals must match a fresh fill of
    // both files.
    table.updateRow(1);
    summary::SummaryTable fresh(shippedTables(), model::kAmerican);
    fresh.fill({{"a", path("a.rcf")}, {"b", path("b.rcf")}}, 0.5);
    EXPECT_EQ(table.rows()[0].numbers, untouched.numbers);
    EXPECT_EQ(table.rows()[1].numbers, fresh.rows()[1].numbers);
    EXPECT_EQ(table.totals().numbers, fresh.totals().numbers);
    EXPECT_EQ(table.totals().systemLoad, fresh.totals().systemLoad);

    fs::remove(dir / "b.rcf");
    // With b.rcf deleted, the row stays under its label but becomes a failure, and the totals fall
    // back to those of a alone.
    table.updateRow(1);
    EXPECT_TRUE(table.rows()[1].failure);
    EXPECT_EQ(table.rows()[1].label, "b");
    EXPECT_EQ(table.totals().missing, 1);
    EXPECT_EQ(table.totals().numbers, [&] {
        fresh.fill({{"a", path("a.rcf")}}, 0.5);
        return fresh.totals().numbers;
    }());
}

// Editing the list runs only the room added, and the totals always equal
// those of the same list filled afresh.
TEST_F(SummaryRooms, EditingTheListKeepsTheTotalsOfAFreshFill) {
    // gone names a file that is never made, so its row is a failure and counts as missing in the
    // totals.
    const summary::RoomRef a{"a", kExample}, b{"b", kExampleWarnings}, gone{"x", path("x.rcf")};
    summary::SummaryTable table(shippedTables(), model::kInternational);
    table.fill({a, gone}, 0.9);
    // After each edit, labels, row numbers, totals, missing count and system load must equal those
    // of a fresh fill of the list the edit should produce.
    const auto sameAsFresh = [&](const std::vector<summary::RoomRef>& rooms) {
        summary::SummaryTable fresh(shippedTables(), model::kInternational);
        fresh.fill(rooms, 0.9);
        ASSERT_EQ(table.rows().size(), rooms.size());
        for (std::size_t k = 0; k < rooms.size(); ++k) {
            EXPECT_EQ(table.rows()[k].label, rooms[k].label);
            EXPECT_EQ(table.rows()[k].numbers, fresh.rows()[k].numbers);
        }
        EXPECT_EQ(table.totals().numbers, fresh.totals().numbers);
        EXPECT_EQ(table.totals().missing, fresh.totals().missing);
        EXPECT_EQ(table.totals().systemLoad, fresh.totals().systemLoad);
    };
    table.insertRow(1, b);
    sameAsFresh({a, b, gone});
    // moveRow(0, 2) takes row 0 to index 2: a, b, gone becomes b, gone, a.
    table.moveRow(0, 2);
    sameAsFresh({b, gone, a});
    table.removeRow(1);
    sameAsFresh({b, a});
    table.setLabel(0, "Новая метка");
    // setLabel changes only the label; the row keeps the figures of b's file.
    sameAsFresh({{"Новая метка", b.path}, a});
    table.insertRow(99, gone); // past the end: appended
    sameAsFresh({{"Новая метка", b.path}, a, gone});
}

TEST_F(SummaryRooms, SortingPutsRoomsWithoutFiguresLast) {
    fs::copy_file(kExample, dir / "office.rcf");
    fs::copy_file(kExampleWarnings, dir / "big.rcf");
    summary::SummaryTable table(shippedTables(), model::kInternational);
    // Яма has no file and so no figures. бюро uses the example with warnings, while Архив and а
    // use the same office.
    table.fill({{"Яма", path("missing.rcf")},
                {"бюро", path("big.rcf")},
                {"Архив", path("office.rcf")},
                {"а", path("office.rcf")}},
               1.0);
    using Order = std::vector<std::size_t>;
    // Ascending gives rows 2 and 3 (equal loads, kept in list order), then 1, with the figureless
    // row 0 last. Descending puts 1 first and still leaves 0 last.
    EXPECT_EQ(table.sortedOrder(Column::CoolingLoad, true), (Order{2, 3, 1, 0}));
    EXPECT_EQ(table.sortedOrder(Column::CoolingLoad, false), (Order{1, 2, 3, 0}));
    // Texts in the picklists' order: Cyrillic without regard to case.
    EXPECT_EQ(table.sortedOrder(Column::Label, true), (Order{3, 2, 1, 0}));
    EXPECT_EQ(table.sortedOrder(Column::Label, false), (Order{1, 2, 3, 0}));
}

TEST(SummaryTable, NoFactorNoSystemLoad) {
    summary::SummaryTable table(shippedTables(), model::kInternational);
    // Without a factor the totals have no system load; setFactor supplies one, and the load
    // becomes 0.75 times the total, rounded as shown to one decimal.
    table.fill({{"a", kExample}}, std::nullopt);
    EXPECT_FALSE(table.totals().systemLoad);
    table.setFactor(0.75);
    EXPECT_EQ(table.totals().systemLoad,
              summary::roundShown(0.75 * *table.totals().number(Column::CoolingLoad), 1));
    summary::SummaryTable empty(shippedTables(), model::kInternational);
    // An empty list has no system load even with a factor, and its caption reports nothing
    // missing.
    empty.fill({}, 1.0);
    EXPECT_FALSE(empty.totals().systemLoad);
    EXPECT_EQ(empty.totals().caption(), "Итого");
}

TEST(SummaryTable, TotalsSayHowManyRoomsTheyMiss) {
    const struct {
        int rooms, missing;
        const char* caption;
    } cases[] = {{5, 0, "Итого"},
                 {1, 1, "Итого (неполные: нет 1 из 1 помещения)"},
                 {5, 2, "Итого (неполные: нет 2 из 5 помещений)"},
                 {11, 1, "Итого (неполные: нет 1 из 11 помещений)"},
                 {21, 3, "Итого (неполные: нет 3 из 21 помещения)"}};
    // The caption depends only on rooms and missing. The count word after "из" follows the total:
    // 1 and 21 take помещения, while 5 and 11 take помещений.
    for (const auto& c : cases) {
        summary::Totals t;
        t.rooms = c.rooms;
        t.missing = c.missing;
        EXPECT_EQ(t.caption(), c.caption);
    }
}

// ---- export ---------------------------------------------------------------

TEST(SummaryCsv, OpensInARussianSpreadsheet) {
    summary::SummaryTable table(shippedTables(), model::kInternational);
    // A label with the separator, one starting with an equals sign and one with quotes, the last
    // with no file, cover quoting, formula guarding and a missing row.
    table.fill({{"Офис; угловой", kExample}, {"=1+1", kExample}, {"\"Б\"", "/nonexistent/x.rcf"}},
               0.85);
    const std::string csv = summary::summaryCsv(table);
    // The text starts with a byte order mark and every line ends in CRLF; the loop splits the
    // lines after the mark.
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    std::vector<std::string> lines;
    for (std::size_t at = 3; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    // Header, three rooms, totals, an empty line, the factor line and the system load line make
    // eight.
    ASSERT_EQ(lines.size(), 8u);
    // Only the first two header cells are compared.
    EXPECT_EQ(lines[0].substr(0, lines[0].find(';', lines[0].find(';') + 1)), "Помещение;Город");
    const auto startsWith = [](const std::string& line, const std::string& start) {
        return line.rfind(start, 0) == 0;
    };
    // A label containing the separator is quoted, and numbers use a decimal comma.
    EXPECT_PRED2(startsWith, lines[1], "\"Офис; угловой\";Москва;44,0;132,0;");
    // A label starting with = gets a leading apostrophe, so a spreadsheet keeps it as text.
    EXPECT_PRED2(startsWith, lines[2], "'=1+1;");
    // Inner quotes are doubled and the whole cell is quoted.
    EXPECT_PRED2(startsWith, lines[3], "\"\"\"Б\"\"\";");
    // The totals cover the two offices, 2 × 44.0 = 88,0 of area and 2 × 132.0 = 264,0 of volume,
    // and leave the label cell's neighbour empty.
    EXPECT_NE(lines[4].find("Итого (неполные: нет 1 из 3 помещений);;88,0;264,0;"),
              std::string::npos)
        << lines[4];
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "Коэффициент одновременности;0,85");
    EXPECT_EQ(
        lines[7],
        "Нагрузка системы (Вт), коэффициент 0,85;" + // the cells' decimal comma
            model::formatFixed(*table.totals().systemLoad, 1)
                .replace(model::formatFixed(*table.totals().systemLoad, 1).find('.'), 1, ","));
}

// libxlsxwriter prints numbers with printf; under a locale with a decimal
// comma the scope makes them come out with the point.
TEST(SummaryXlsx, NumbersAreWrittenAsTheCLocaleWritesThem) {
    // The current numeric locale is saved and put back at the end so that later tests run under it
    // again.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // The locale's name on POSIX systems, then on Windows.
    if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") &&
        !std::setlocale(LC_NUMERIC, "Russian_Russia.1251"))
        GTEST_SKIP() << "ru_RU.UTF-8 is not installed (scripts/install-deps makes it)";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    // snprintf shows directly what the locale does to printf-style output.
    EXPECT_STREQ(text, "1,5"); // the locale reaches printf
    {
        // While this object lives, numbers are printed the C way; when the scope ends, the earlier
        // locale returns.
        const os::CNumbersScope cNumbers;
        std::snprintf(text, sizeof text, "%.1f", 1.5);
        EXPECT_STREQ(text, "1.5");
    }
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1,5"); // given back
    std::setlocale(LC_NUMERIC, saved.c_str());
}

class SummaryExport : public TempFolder {};

TEST_F(SummaryExport, AWorkbookIsWrittenWholeOrNotAtAll) {
    summary::SummaryTable table(shippedTables(), model::kInternational);
    table.fill({{"Офис", kExample}}, 1.0);
    const std::string file = path("сводка.xlsx");
    summary::writeSummaryXlsx(file, table);
    const std::string written = test::readAll(file);
    EXPECT_EQ(written.substr(0, 2), "PK"); // a zip container
    // Read-only target: a second export must fail with FileError and leave the earlier workbook
    // byte for byte.
    test::makeReadOnly(os::pathFromUtf8(file));
    EXPECT_THROW(summary::writeSummaryXlsx(file, table), FileError);
    EXPECT_EQ(test::readAll(file), written);
    // A folder that does not exist fails the same way.
    EXPECT_THROW(summary::writeSummaryXlsx(path("нет/x.xlsx"), table), FileError);
}
