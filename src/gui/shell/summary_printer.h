#pragma once
// The room summary's print commands, as the room's (report_printer.h): print,
// preview (after the printer set-up) and export to PDF. Each hands the
// summary's value (the rooms in the order the window shows them) and the
// summary template of the program folder (model::SummaryTemplateFile) to the
// report engine, which prints it on landscape pages. A failure shows one
// warning box and ends the command; nothing else changes.

#include "services/file_dialogs.h"
#include "services/lazy_printer.h"
#include "services/report_engine.h"
#include "shell/dialog_folders.h"
#include "summary/summary_report.h"
#include "views/view_context.h"

class QWidget;

namespace brumalo::shell {

class SummaryPrinter {
public:
    // `ctx`: the program folder (state.AppPath) and the warnings.
    SummaryPrinter(views::ViewContext& ctx, services::FileDialogs& dialogs, DialogFolders& folders,
                   services::ReportEngine& engine, services::LazyPrinter& printer, QWidget* parent);

    void print(const summary::SummaryReport& report);
    // After the printer set-up; nothing when it is cancelled.
    void preview(const summary::SummaryReport& report);
    // Asks for the PDF file: the dialog starts in the summary's folder (for a
    // summary not saved yet, where a file was last chosen) with the summary
    // file's name, or `suggestedName` for a summary not saved yet, ending in
    // ".pdf". Nothing when the dialog is cancelled.
    void exportPdf(const summary::SummaryReport& report, const QString& suggestedName = {});
    // The export without its dialog.
    void exportPdfTo(const summary::SummaryReport& report, const QString& path);

private:
    void run(const summary::SummaryReport& report, services::ReportDestination destination,
             const QString& pdfPath = {});

    views::ViewContext& m_ctx;
    services::FileDialogs& m_dialogs;
    DialogFolders& m_folders;
    services::ReportEngine& m_engine;
    services::LazyPrinter& m_printer;
    QWidget* m_parent;
};

} // namespace brumalo::shell
