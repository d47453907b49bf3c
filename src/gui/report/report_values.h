#pragma once
// The values the report template names, made from the report's value
// (project::ReportData) alone, so that what the template can show is written
// down in one place:
//   plain  the columns of the print record ("gain wall 1", "ratio total",
//          "gains", "Customer Info", …) with the same texts as the record,
//          {{file}}, {{warnings}} (the warnings on the input, one a line behind
//          a bullet), {{equipment load}} and {{equipment choice}} (empty
//          without an equipment size) and {{chart}} ("1" while there is a load
//          chart to show);
//   rich   {{&trace}}, the trail of the calculation when it is appended;
//   lists  {{*warnings}}, one item a warning, its text as {{text}};
//          {{*inputs}}, one item a group of the inputs: {{title}}, {{plain}}
//          ("1" for a group of label and value pairs), the lists {{*columns}}
//          (each a {{heading}}) and {{*rows}}, a row with its {{label}}, its
//          first {{value}} and the list {{*cells}} (each a {{text}}, one per
//          column).
// The print job (print_job.h) adds {{program}} and {{date}}, which belong to
// the printing.

#include "project/report_data.h"
#include "report/report_template.h"

#include <QString>
#include <map>
#include <vector>

namespace brumalo::report {

struct ReportValues {
    std::map<QString, QString> plain;
    std::map<QString, QString> rich;
    std::map<QString, std::vector<TemplateItem>> lists;
};

[[nodiscard]] ReportValues reportValues(const project::ReportData& data);

} // namespace brumalo::report
