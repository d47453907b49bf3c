#pragma once
// The report engine: from the report template and the report's value it
// makes the report and sends it to the preview window, the printer or a PDF
// file. Four operations, as the print commands use them: the report file, the
// destination, the value, and run. Every failure (template missing or
// unreadable, no printer, a PDF that cannot be written) comes back from run()
// as a description; nothing is shown by the engine itself.

#include "refdb/report_data.h"
#include "services/lazy_printer.h"

#include <QString>
#include <optional>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace brumalo::services {

enum class ReportDestination { Preview, Printer, Pdf };

class ReportEngine {
public:
    virtual ~ReportEngine() = default;
    virtual void setReportFile(const QString& path) = 0;
    // `pdfPath` for the PDF destination only.
    virtual void setDestination(ReportDestination destination, const QString& pdfPath = {}) = 0;
    // What the report shows: the results, the notes, the warnings and the
    // trail when it is appended.
    virtual void setData(const refdb::ReportData& data) = 0;
    // Makes the report now; the failure's description, or nothing.
    virtual std::optional<QString> run(QWidget* parent) = 0;
};

// Gives the preview window most of the screen it opens on (nine tenths of
// the available width and height, centred) and shows the page at the full
// width of the window, so that its text reads as on paper.
void fitPreview(QPrintPreviewDialog& preview, const QWidget* parent);

// Our engine: the template is HTML filled by fillReportTemplate
// (report_template.h) with the values made from the report's value
// (report_values.h) and {{program}} and {{date}}.
class HtmlReportEngine final : public ReportEngine {
public:
    // `printer`: the printer the printer set-up dialog configures.
    explicit HtmlReportEngine(LazyPrinter& printer) : m_printer(printer) {}

    void setReportFile(const QString& path) override { m_template = path; }
    void setDestination(ReportDestination destination, const QString& pdfPath = {}) override {
        m_destination = destination;
        m_pdfPath = pdfPath;
    }
    void setData(const refdb::ReportData& data) override { m_data = data; }
    std::optional<QString> run(QWidget* parent) override;

private:
    LazyPrinter& m_printer;
    QString m_template;
    ReportDestination m_destination = ReportDestination::Preview;
    QString m_pdfPath;
    refdb::ReportData m_data;
};

} // namespace brumalo::services
