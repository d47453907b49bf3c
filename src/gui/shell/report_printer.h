#pragma once
// The room's print commands: print, preview (after the printer set-up) and
// export to PDF, through the print commands every document shares
// (print_commands.h). The room's job is made by running the calculation,
// taking the report's value from the results view, writing the print record
// from it and making the job from the same value. The report also lists the
// inputs of the calculation ("Исходные данные", from the project as
// calculated) and the warnings on the input and, when the results view's
// "Подробный расчёт в отчёте" is ticked, appends the trail of the
// calculation. A failure anywhere shows one warning box and ends the command;
// the project, IsDirty and the views stay as they were.

#include "report/print_job.h"
#include "shell/print_commands.h"
#include "views/refresh.h"
#include "views/view_context.h"

#include <functional>
#include <optional>

namespace brumalo::views {
class ResultsView;
}

namespace brumalo::shell {

class ReportPrinter {
public:
    // `results` gives the results view (built when it was not yet).
    ReportPrinter(views::ViewContext& ctx, views::Views& views,
                  std::function<views::ResultsView&()> results, PrintCommands& printing);

    void PrintReport();
    void PreviewReport();
    void ExportPdf();
    // The export without its dialog.
    void exportPdfTo(const QString& path);

private:
    // The room's job as the commands print it now.
    [[nodiscard]] JobSource source();
    // Calculation, print record and job; nothing (after a warning) on failure.
    [[nodiscard]] std::optional<report::PrintJob> makeJob();

    views::ViewContext& m_ctx;
    views::Views& m_views;
    std::function<views::ResultsView&()> m_results;
    PrintCommands& m_printing;
};

} // namespace brumalo::shell
