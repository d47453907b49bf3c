#pragma once
// The print commands of every document (the room's report, a room summary):
// print, preview (after the printer set-up) and export to PDF. A command is
// given what it prints as a JobSource: the job is made only once the command
// goes on (after its dialog), for the room's is made by calculating and
// writing the print record. The job goes to the report engine with where to
// send it; a failure shows one warning box and ends the command.

#include "report/print_job.h"
#include "services/file_dialogs.h"
#include "services/lazy_printer.h"
#include "services/report_engine.h"
#include "shell/dialog_folders.h"
#include "views/view_context.h"

#include <QString>
#include <functional>
#include <optional>
#include <string_view>

class QWidget;

namespace brumalo::shell {

struct JobSource {
    // The name the PDF export suggests (report::PrintJob::pdfName): a name
    // alone starts the dialog where a file was last chosen, a full path in
    // its folder when that folder exists.
    QString pdfName;
    // The job, or nothing (after a warning) when it cannot be made.
    std::function<std::optional<report::PrintJob>()> make;
};

// A summary's source: the job of `report` with the summary template of
// `programFolder`; `untitledName` names the PDF of a summary not saved yet.
[[nodiscard]] JobSource summarySource(const summary::SummaryReport& report,
                                      std::string_view programFolder,
                                      const QString& untitledName = {});

class PrintCommands {
public:
    // `ctx`: the warnings.
    PrintCommands(views::ViewContext& ctx, services::FileDialogs& dialogs, DialogFolders& folders,
                  services::ReportEngine& engine, services::LazyPrinter& printer, QWidget* parent);

    void print(const JobSource& source);
    // After the printer set-up; nothing when it is cancelled.
    void preview(const JobSource& source);
    // Asks for the PDF file; nothing when the dialog is cancelled.
    void exportPdf(const JobSource& source);
    // The export without its dialog.
    void exportPdfTo(const JobSource& source, const QString& path);

private:
    void run(const JobSource& source, const report::PrintTarget& target);

    views::ViewContext& m_ctx;
    services::FileDialogs& m_dialogs;
    DialogFolders& m_folders;
    services::ReportEngine& m_engine;
    services::LazyPrinter& m_printer;
    QWidget* m_parent;
};

} // namespace brumalo::shell
