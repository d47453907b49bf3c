#pragma once
// The print commands: print, preview (after the printer set-up) and export
// to PDF. Each runs the calculation, takes the report's value from the
// results view, writes the print record from it, and hands the same value to
// the report engine with where to send the report. The report also lists the
// inputs of the calculation ("Исходные данные", from the project as
// calculated) and the warnings on the input and, when the results view's
// "Подробный расчёт в отчёте" is ticked, appends the trail of the
// calculation. A failure anywhere shows one warning box and ends the command;
// the project, IsDirty and the views stay as they were.

#include "project/report_data.h"
#include "services/file_dialogs.h"
#include "services/lazy_printer.h"
#include "services/report_engine.h"
#include "shell/dialog_folders.h"
#include "views/refresh.h"
#include "views/view_context.h"

#include <optional>

class QWidget;

namespace brumalo::views {
class ResultsView;
}

namespace brumalo::shell {

class ReportPrinter {
public:
    ReportPrinter(views::ViewContext& ctx, views::Views& views, views::ResultsView& results,
                  services::FileDialogs& dialogs, DialogFolders& folders,
                  services::ReportEngine& engine, services::LazyPrinter& printer, QWidget* parent);

    void PrintReport();
    void PreviewReport();
    void ExportPdf();
    // The export without its dialog.
    void exportPdfTo(const QString& path);

private:
    // Calculation and print record: the report's value, or nothing (after a
    // warning) on failure.
    [[nodiscard]] std::optional<project::ReportData> prepare();
    void print(services::ReportDestination destination, const QString& pdfPath = {});

    views::ViewContext& m_ctx;
    views::Views& m_views;
    views::ResultsView& m_results;
    services::FileDialogs& m_dialogs;
    DialogFolders& m_folders;
    services::ReportEngine& m_engine;
    services::LazyPrinter& m_printer;
    QWidget* m_parent;
};

} // namespace brumalo::shell
