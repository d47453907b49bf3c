/*
 * Connects the room's print, preview and PDF commands to the shared PrintCommands, each through a
 * JobSource made of the PDF name for the current file and a callback that builds the job only when
 * the command asks for it.
 */
#include "shell/report_printer.h"

#include "views/results_view.h"

namespace brumalo::shell {

ReportPrinter::ReportPrinter(views::ViewContext& ctx, views::Views& views,
                             std::function<views::ResultsView&()> results,
                             PrintCommands& printing)
    : m_ctx(ctx), m_views(views), m_results(std::move(results)), m_printing(printing) {}

// The results view is fetched first, building it if needed; the print record and the job are made
// from the same report data, so they match.
std::optional<report::PrintJob> ReportPrinter::makeJob() {
    views::ResultsView& results = m_results();
    if (auto failure = views::calculate(m_ctx, m_views)) {
        m_ctx.warn(*failure);
        return std::nullopt;
    }
    const project::ReportData data = results.reportData();
    try {
        results.writePrintRecord(data);
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        return std::nullopt;
    }
    return report::roomJob(data, m_ctx.state.AppPath);
}

// The callback captures this, so the JobSource must not outlive the printer.
JobSource ReportPrinter::source() {
    return {report::roomPdfName(m_ctx.state.CurrentFileName), [this] { return makeJob(); }};
}

void ReportPrinter::PrintReport() {
    m_printing.print(source());
}

void ReportPrinter::PreviewReport() {
    m_printing.preview(source());
}

void ReportPrinter::ExportPdf() {
    m_printing.exportPdf(source());
}

void ReportPrinter::exportPdfTo(const QString& path) {
    m_printing.exportPdfTo(source(), path);
}

} // namespace brumalo::shell
