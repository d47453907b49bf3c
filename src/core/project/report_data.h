#pragma once
// ReportData: everything the printed report shows, as one plain value — the
// result table with its headings, the two notes, the project file's name, the
// inputs of the calculation, the warnings on the input, the equipment size
// and, when the user asks for it, the trail of the calculation.
//
// Data flow: after the calculation the results view makes the value
// (makeReportData) from the result table and the input the calculation read
// (the shown project, not the views' controls); the print
// record (the program's documented file "brumaloprnr.mdb") is written from it
// (totalsTexts) and the report engine fills the template from the same value,
// so the file and the report cannot disagree.

#include "calc/calc_input.h"
#include "calc/equipment.h"
#include "calc/result_table.h"
#include "calc/trace.h"
#include "calc/warnings.h"
#include "project/print_record.h"
#include "project/report_inputs.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::project {

struct ReportData {
    // The cells and the two value headings, as the results view shows them.
    calc::ResultTable table;
    // The customer and project notes as the results view shows them (shownNote).
    std::string customerInfo;
    std::string projectInfo;
    // The project file's full path, or model::UntitledName.
    std::string fileName;
    // The inputs the results were calculated from, in the unit system of the
    // results (reportInputs).
    std::vector<InputGroup> inputs;
    std::vector<calc::InputWarning> warnings;
    // None without a cooling load the program can size.
    std::optional<calc::EquipmentSize> equipment;
    // The trail of the calculation, held only when the report appends it. A
    // copy, not a pointer into the results view: the value stays whole while
    // the view calculates again, and a report of several rooms can hold one
    // trail for each.
    std::optional<calc::Trace> trace;
};

// A note of the record as it is shown: a file cut short reads its missing
// bytes as NUL characters, which are dropped, and the padding of the fixed
// width field (trailing spaces) is removed.
[[nodiscard]] std::string shownNote(std::string_view field);

// The value for the results calculated from `shown` (the shown project the
// calculation read; `cityShown` the name the city list shows);
// `appendedTrace` is copied when given (the user asked for the trail in the
// report).
[[nodiscard]] ReportData makeReportData(const calc::ResultTable& results,
                                        const calc::CalcInput& shown, std::string_view cityShown,
                                        std::string fileName,
                                        std::vector<calc::InputWarning> warnings,
                                        std::optional<calc::EquipmentSize> equipment,
                                        const calc::Trace* appendedTrace);

// The texts of the print record: the result cells in the column order of
// calc::totalsColumns(), then the two notes.
[[nodiscard]] TotalsTexts totalsTexts(const ReportData& data);

} // namespace brumalo::project
