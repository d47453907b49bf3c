/*
 * Builds a PrintJob from a room report or a summary. It gathers the template path in the program
 * folder, the template's values plus the program title and print date, chart pictures, a suggested
 * PDF name and a copy of the source. The two kinds differ in template, in value and picture
 * builders, and in that the summary forces landscape pages.
 */
#include "report/print_job.h"

#include "model/app_state.h"
#include "model/program_files.h"
#include "report/room_chart.h"
#include "report/summary_chart.h"
#include "report/summary_values.h"
#include "services/utf8_text.h"

#include <QDate>
#include <QFileInfo>

namespace brumalo::report {

using services::qs;

namespace {

// What every report shows besides its own values: the program and the day
// it is printed.
void addPrinting(ReportValues& values) {
    // These are assigned after the report's own values, so they replace any "program" or "date"
    // those set.
    values.plain[QStringLiteral("program")] = qs(model::ProgramTitle);
    values.plain[QStringLiteral("date")] =
        QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QString pdfOf(const QString& name) {
    // Drops the folder and only the last extension: "/a/room.v2.brm" gives "room.v2.pdf".
    return QFileInfo(name).completeBaseName() + QStringLiteral(".pdf");
}

} // namespace

QString roomPdfName(const std::string& projectFile) {
    // A project not saved yet gets no suggestion.
    if (projectFile == model::UntitledName)
        return {};
    return pdfOf(qs(projectFile));
}

QString summaryPdfName(const summary::SummaryReport& report, const QString& untitledName) {
    if (!report.fileName.empty()) {
        const QFileInfo file(qs(report.fileName));
        // A saved summary's PDF goes in the summary's own folder, as an absolute path.
        return file.absolutePath() + QLatin1Char('/') + pdfOf(file.fileName());
    }
    // For an unsaved summary, untitledName gives a bare file name, or "" without one.
    return untitledName.isEmpty() ? QString() : pdfOf(untitledName);
}

PrintJob roomJob(const project::ReportData& data, std::string_view programFolder) {
    PrintJob job;
    job.templatePath = qs(model::inProgramFolder(programFolder, model::ReportTemplateFile));
    job.values = reportValues(data);
    addPrinting(job.values);
    job.pictures = loadChartPictures(data.table);
    job.pdfName = roomPdfName(data.fileName);
    job.source = data;
    return job;
}

PrintJob summaryJob(const summary::SummaryReport& report, std::string_view programFolder,
                    const QString& untitledName) {
    PrintJob job;
    job.templatePath = qs(model::inProgramFolder(programFolder, model::SummaryTemplateFile));
    job.values = summaryValues(report);
    addPrinting(job.values);
    job.pictures = summaryChartPictures(report);
    job.orientation = QPageLayout::Landscape;
    job.pdfName = summaryPdfName(report, untitledName);
    job.source = report;
    return job;
}

} // namespace brumalo::report
