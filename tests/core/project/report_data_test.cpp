// The report's value: the notes as the results view shows them, the print
// record's texts made from it, and the trail held only when appended.
#include "model/project_record.h"
#include "model/text.h"
#include "model/units.h"
#include "project/report_data.h"
#include "temp_folder.h"

using namespace brumalo;
using namespace brumalo::project;
using namespace brumalo::refdb;

using ReportDataFolder = TempFolder;

namespace {

// The report of `record` as its own names show it, on zero caches.
ReportData reportOf(const model::ProjectRecord& record, const std::string& file,
                    const calc::Trace* trace = nullptr) {
    const Caches caches;
    return makeReportData({}, calc::makeCalcInput(record, caches, model::kInternational),
                          model::kDefaultCity, file, {}, std::nullopt, trace);
}

ReportData withNotes(const std::string& customer, const std::string& project) {
    model::ProjectRecord record;
    record.CustomerInfo = customer;
    record.ProjectInfo = project;
    return reportOf(record, "офис.rcf");
}

} // namespace

TEST(ReportData, NotesAsShownWithoutNulCharactersAndPadding) {
    using namespace std::string_literals;
    // The note as the record holds it, and as the report shows it.
    const struct {
        std::string field;
        std::string shown;
    } cases[] = {
        {model::fixedWidth("ООО «Север»", model::kInfoWidth), "ООО «Север»"},
        {"Офис\0\0 3\0  "s, "Офис"}, // a file cut short reads NULs: the note ends at the first
        {"  слева", "  слева"},
        {"строка  \nвторая \n  ", "строка  \nвторая \n"},
        {"\0\0\0"s, ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        const ReportData data = withNotes(c.field, c.field);
        EXPECT_EQ(data.customerInfo, c.shown);
        EXPECT_EQ(data.projectInfo, c.shown);
        EXPECT_EQ(shownNote(c.field), c.shown);
    }
}

TEST_F(ReportDataFolder, ThePrintRecordHoldsEachCellUnderItsColumn) {
    ReportData data = withNotes("Заказчик", "Объект");
    for (int i = 0; i < calc::ResultTable::kCellCount; ++i)
        data.table.cell(i) = "ячейка " + std::to_string(i);
    data.table.value(calc::Row::Total) = "1 234.5";
    data.table.gainsHeading() = "Теплоприток (Вт)";

    const std::string path = (dir / "brumaloprnr.mdb").string();
    test::buildPrintDatabase(path);
    PrintRecord(path).write(totalsTexts(data));
    const TotalsTexts read = readPrintRecord(path);
    EXPECT_EQ(read, totalsTexts(data));

    std::map<std::string, std::string> byColumn;
    const auto columns = calc::totalsColumns();
    for (std::size_t k = 0; k < columns.size(); ++k)
        byColumn[std::string(columns[k])] = read[k];
    EXPECT_EQ(byColumn["gain wall 1"], "ячейка 0");
    EXPECT_EQ(byColumn["ratio wall 1"], "ячейка 1");
    EXPECT_EQ(byColumn["gain total"], "1 234.5");
    EXPECT_EQ(byColumn["rlratio total"], "ячейка 59");
    EXPECT_EQ(byColumn["gains"], "Теплоприток (Вт)");
    EXPECT_EQ(byColumn["rloads"], "ячейка 61");
    EXPECT_EQ(byColumn["Customer Info"], "Заказчик");
    EXPECT_EQ(byColumn["Project Info"], "Объект");
}

TEST(ReportData, HoldsItsOwnTrailOnlyWhenAppended) {
    calc::Trace trace;
    trace.of(calc::Row::Wall1).shown = "120";
    const model::ProjectRecord record;
    EXPECT_FALSE(reportOf(record, "").trace);

    const ReportData data = reportOf(record, "", &trace);
    trace.of(calc::Row::Wall1).shown = "999"; // the view calculates again
    ASSERT_TRUE(data.trace);
    EXPECT_EQ(data.trace->of(calc::Row::Wall1).shown, "120");
}
