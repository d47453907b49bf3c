#include "shell/report_printer.h"

#include "model/program_files.h"
#include "views/results_view.h"

#include <QFileInfo>

namespace brumalo::shell {

ReportPrinter::ReportPrinter(views::ViewContext& ctx, views::Views& views,
                             views::ResultsView& results, services::FileDialogs& dialogs,
                             DialogFolders& folders, services::ReportEngine& engine,
                             services::LazyPrinter& printer, QWidget* parent)
    : m_ctx(ctx), m_views(views), m_results(results), m_dialogs(dialogs), m_folders(folders),
      m_engine(engine), m_printer(printer), m_parent(parent) {}

std::optional<project::ReportData> ReportPrinter::prepare() {
    if (auto failure = views::calculate(m_ctx, m_views)) {
        m_ctx.warn(*failure);
        return std::nullopt;
    }
    project::ReportData data = m_results.reportData();
    try {
        m_results.writePrintRecord(data);
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        return std::nullopt;
    }
    return data;
}

void ReportPrinter::print(services::ReportDestination destination, const QString& pdfPath) {
    const std::optional<project::ReportData> data = prepare();
    if (!data)
        return;
    // The engine prints the room summary too: the room's template each time.
    m_engine.setReportFile(
        views::qs(model::inProgramFolder(m_ctx.state.AppPath, model::ReportTemplateFile)));
    m_engine.setDestination(destination, pdfPath);
    m_engine.setData(*data);
    if (auto failure = m_engine.run(m_parent))
        m_ctx.warn(views::str(*failure));
}

void ReportPrinter::PrintReport() {
    print(services::ReportDestination::Printer);
}

void ReportPrinter::PreviewReport() {
    if (!m_dialogs.printerSetup(m_parent, m_printer.get()))
        return; // cancelled: nothing recalculated, the print record untouched
    print(services::ReportDestination::Preview);
}

void ReportPrinter::ExportPdf() {
    QString initial;
    if (m_ctx.state.CurrentFileName != model::UntitledName)
        initial = QFileInfo(views::qs(m_ctx.state.CurrentFileName)).completeBaseName() +
                  QStringLiteral(".pdf");
    const auto path = m_dialogs.saveFileName(m_parent, QStringLiteral("Экспорт в PDF"),
                                             QStringLiteral("Файлы PDF (*.pdf);;Все файлы (*)"),
                                             QStringLiteral("pdf"), m_folders.start(), initial);
    if (!path || path->isEmpty())
        return;
    m_folders.used(*path);
    exportPdfTo(*path);
}

void ReportPrinter::exportPdfTo(const QString& path) {
    print(services::ReportDestination::Pdf, path);
}

} // namespace brumalo::shell
