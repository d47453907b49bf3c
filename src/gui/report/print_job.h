#pragma once
// A print job: everything a report needs to be printed, as one value made
// from a room's report (project::ReportData) or a room summary
// (summary::SummaryReport), and printed by printJob (print_out.h).
//
//   templatePath  the template of the program folder: the room's
//                 (model::ReportTemplateFile) or the summary's
//                 (model::SummaryTemplateFile); read when the job is printed,
//                 so a template missing is that print's failure;
//   values        what the template names (report_values.h, for a summary
//                 summary_values.h) with {{program}} and {{date}};
//   pictures      the charts the template shows (room_chart.h,
//                 summary_chart.h);
//   orientation   the page orientation the job takes whatever the printer's
//                 (a summary's wide table: landscape), or none to keep the
//                 printer's as the user set it;
//   pdfName       the name the PDF export suggests: the document file's name
//                 ending in ".pdf" ("" for a room not saved yet); for a
//                 saved summary in its folder, for a summary not saved yet
//                 the name it is given.
// The job keeps what it was made from (`source`), so that what a print
// command hands on can be checked without printing.

#include "project/report_data.h"
#include "report/picture.h"
#include "report/report_values.h"
#include "summary/summary_report.h"

#include <QPageLayout>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brumalo::report {

struct PrintJob {
    QString templatePath;
    ReportValues values;
    std::vector<Picture> pictures;
    std::optional<QPageLayout::Orientation> orientation;
    QString pdfName;
    std::variant<project::ReportData, summary::SummaryReport> source;
};

// The room's report, with the room template of `programFolder`.
[[nodiscard]] PrintJob roomJob(const project::ReportData& data, std::string_view programFolder);

// The summary, with the summary template of `programFolder`; `untitledName`
// names the PDF of a summary not saved yet.
[[nodiscard]] PrintJob summaryJob(const summary::SummaryReport& report,
                                  std::string_view programFolder, const QString& untitledName = {});

// The PDF name suggested for a room's report: the project file's name with
// ".pdf" in place of its extension, "" for a project not saved yet
// (model::UntitledName).
[[nodiscard]] QString roomPdfName(const std::string& projectFile);

// The PDF name suggested for a summary: in the summary file's folder, with
// the file's name ending in ".pdf"; for a summary not saved yet
// `untitledName` ending in ".pdf", or "" without one.
[[nodiscard]] QString summaryPdfName(const summary::SummaryReport& report,
                                     const QString& untitledName);

} // namespace brumalo::report
