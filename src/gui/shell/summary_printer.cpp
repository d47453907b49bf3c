/*
 * Sends a room summary to the report engine. run sets the summary template from the program
 * folder, the destination and the summary, then runs the engine and turns a failure into one
 * warning. print goes straight to the printer, preview asks for the printer set-up first, and
 * exportPdf asks for a file and then hands it to exportPdfTo.
 */
#include "shell/summary_printer.h"

#include "model/program_files.h"

#include <QDir>
#include <QFileInfo>

namespace brumalo::shell {

SummaryPrinter::SummaryPrinter(views::ViewContext& ctx, services::FileDialogs& dialogs,
                               DialogFolders& folders, services::ReportEngine& engine,
                               services::LazyPrinter& printer, QWidget* parent)
    : m_ctx(ctx), m_dialogs(dialogs), m_folders(folders), m_engine(engine), m_printer(printer),
      m_parent(parent) {}

void SummaryPrinter::run(const summary::SummaryReport& report,
                         services::ReportDestination destination, const QString& pdfPath) {
    // The template, the destination and the summary are all set again before each run, so nothing
    // from an earlier command carries over; pdfPath stays empty except for the PDF export.
    m_engine.setReportFile(
        views::qs(model::inProgramFolder(m_ctx.state.AppPath, model::SummaryTemplateFile)));
    m_engine.setDestination(destination, pdfPath);
    m_engine.setSummary(report);
    if (auto failure = m_engine.run(m_parent))
        m_ctx.warn(views::str(*failure));
}

void SummaryPrinter::print(const summary::SummaryReport& report) {
    run(report, services::ReportDestination::Printer);
}

void SummaryPrinter::preview(const summary::SummaryReport& report) {
    // A cancelled set-up ends the preview with nothing run.
    if (!m_dialogs.printerSetup(m_parent, m_printer.get()))
        return;
    run(report, services::ReportDestination::Preview);
}

void SummaryPrinter::exportPdf(const summary::SummaryReport& report, const QString& suggestedName) {
    QString start = m_folders.start();
    QString name = suggestedName;
    // A saved summary gives the file name always and its folder only when that folder still
    // exists: for "plans/floor.rcs" the dialog opens in plans with "floor.pdf"; completeBaseName
    // drops only the last suffix, so "a.b.rcs" becomes "a.b.pdf".
    if (!report.fileName.empty()) {
        const QFileInfo file(views::qs(report.fileName));
        if (file.absoluteDir().exists())
            start = QDir::toNativeSeparators(file.absolutePath());
        name = file.fileName();
    }
    const QString initial =
        name.isEmpty() ? QString() : QFileInfo(name).completeBaseName() + QStringLiteral(".pdf");
    const auto path = m_dialogs.saveFileName(m_parent, QStringLiteral("Экспорт в PDF"),
                                             QStringLiteral("Файлы PDF (*.pdf);;Все файлы (*)"),
                                             QStringLiteral("pdf"), start, initial);
    // Both a cancelled dialog and an empty name end the command.
    if (!path || path->isEmpty())
        return;
    m_folders.used(*path);
    exportPdfTo(report, *path);
}

void SummaryPrinter::exportPdfTo(const summary::SummaryReport& report, const QString& path) {
    run(report, services::ReportDestination::Pdf, path);
}

} // namespace brumalo::shell
