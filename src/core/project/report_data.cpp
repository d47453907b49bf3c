/*
 * Builds the report's value from the result table and the shown input, and flattens that value
 * into the 64 texts of the print record.
 */
#include "project/report_data.h"

#include "model/project_record.h"
#include "model/text.h"

#include <algorithm>

namespace brumalo::project {

// For example, a field holding "Flat 4   " followed by NULs gives "Flat 4".
std::string shownNote(std::string_view field) {
    // A file cut short reads its missing bytes as NUL characters: a note
    // ends at the first.
    return std::string(model::trimRight(model::untilNul(field)));
}

ReportData makeReportData(const calc::ResultTable& results, const calc::CalcInput& shown,
                          std::string_view cityShown, std::string fileName,
                          std::vector<calc::InputWarning> warnings,
                          std::optional<calc::EquipmentSize> equipment,
                          const calc::Trace* appendedTrace) {
    ReportData data;
    data.table = results;
    data.customerInfo = shownNote(shown.record.CustomerInfo);
    data.projectInfo = shownNote(shown.record.ProjectInfo);
    data.fileName = std::move(fileName);
    data.inputs = reportInputs(shown, cityShown);
    data.warnings = std::move(warnings);
    data.equipment = std::move(equipment);
    // With no pointer given, trace stays empty.
    if (appendedTrace)
        data.trace = *appendedTrace;
    return data;
}

TotalsTexts totalsTexts(const ReportData& data) {
    TotalsTexts texts;
    // The result cells fill the first kCellCount texts; the two notes then go to their own column
    // indices, and any other text stays empty.
    for (int i = 0; i < calc::ResultTable::kCellCount; ++i)
        texts[static_cast<std::size_t>(i)] = data.table.cell(i);
    texts[calc::kCustomerInfoColumn] = data.customerInfo;
    texts[calc::kProjectInfoColumn] = data.projectInfo;
    return texts;
}

} // namespace brumalo::project
