/*
 * Carries out the print commands on a JobSource. Each command first passes its own dialog. Then
 * run() asks the source for the job and hands it to the report engine with a PrintTarget naming
 * printer, preview or a PDF path. A failure from the engine becomes one warning. summarySource
 * wraps a summary report as such a source.
 */
#include "shell/print_commands.h"

#include "services/file_kinds.h"

#include <QDir>
#include <QFileInfo>

namespace brumalo::shell {

JobSource summarySource(const summary::SummaryReport& report, std::string_view programFolder,
                        const QString& untitledName) {
    // The lambda captures by value, with the folder copied out of the string_view, so the source
    // outlives the caller's objects and the job is built only when make() runs.
    return {report::summaryPdfName(report, untitledName),
            [report, folder = std::string(programFolder), untitledName] {
                return std::optional(report::summaryJob(report, folder, untitledName));
            }};
}

PrintCommands::PrintCommands(views::ViewContext& ctx, services::FileDialogs& dialogs,
                             DialogFolders& folders, services::ReportEngine& engine,
                             services::LazyPrinter& printer, QWidget* parent)
    : m_ctx(ctx), m_dialogs(dialogs), m_folders(folders), m_engine(engine), m_printer(printer),
      m_parent(parent) {}

void PrintCommands::run(const JobSource& source, const report::PrintTarget& target) {
    const std::optional<report::PrintJob> job = source.make();
    if (!job)
        return;
    if (auto failure = m_engine.print(*job, target, m_parent))
        m_ctx.warn(views::str(*failure));
}

void PrintCommands::print(const JobSource& source) {
    run(source, {report::Destination::Printer, {}});
}

void PrintCommands::preview(const JobSource& source) {
    if (!m_dialogs.printerSetup(m_parent, m_printer.get()))
        return; // cancelled: no job made (a room's print record untouched)
    run(source, {report::Destination::Preview, {}});
}

void PrintCommands::exportPdf(const JobSource& source) {
    QString start = m_folders.start();
    const QFileInfo suggested(source.pdfName);
    // A bare name such as room.pdf keeps the last-used folder; a full path such as C:\p\room.pdf
    // starts in C:\p if that folder exists.
    if (suggested.isAbsolute() && suggested.absoluteDir().exists())
        start = QDir::toNativeSeparators(suggested.absolutePath());
    const auto path = m_dialogs.saveFileName(
        m_parent, QStringLiteral("Экспорт в PDF"), services::filterOf(services::FileKind::Pdf),
        services::suffixOf(services::FileKind::Pdf), start, suggested.fileName());
    // Cancel and an empty answer both end here, before the folder is remembered or a job is made.
    if (!path || path->isEmpty())
        return;
    m_folders.used(*path);
    exportPdfTo(source, *path);
}

void PrintCommands::exportPdfTo(const JobSource& source, const QString& path) {
    run(source, {report::Destination::Pdf, path});
}

} // namespace brumalo::shell
