#pragma once
// The report engine: from the report template and the report's value it
// makes the report and sends it to the preview window, the printer or a PDF
// file. Four operations, as the print commands use them: the report file, the
// destination, the value, and run. The value is a room's report (setData) or
// a room summary (setSummary): the last given is what the next run prints,
// from the template last named by setReportFile, so a print command names its
// template before each run. A summary is printed on landscape pages whatever
// the printer's orientation, which stays as the user set it. Every failure (template missing or
// unreadable, no printer, a PDF that cannot be written) comes back from run()
// as a description; nothing is shown by the engine itself.

#include "project/report_data.h"
#include "services/lazy_printer.h"
#include "summary/summary_report.h"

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
    virtual void setData(const project::ReportData& data) = 0;
    // A room summary, with the rooms in the order shown.
    virtual void setSummary(const summary::SummaryReport& report) = 0;
    // Makes the report now; the failure's description, or nothing.
    virtual std::optional<QString> run(QWidget* parent) = 0;
};

// Gives the preview window most of the screen it opens on (nine tenths of
// the available width and height, centred) and shows the page at the full
// width of the window, so that its text reads as on paper.
void fitPreview(QPrintPreviewDialog& preview, const QWidget* parent);

// Our engine: the template is HTML filled by fillReportTemplate
// (report_template.h) with the values made from the report's value
// (report_values.h, for a summary summary_values.h) and {{program}} and
// {{date}}.
class HtmlReportEngine final : public ReportEngine {
public:
    // `printer`: the printer the printer set-up dialog configures.
    explicit HtmlReportEngine(LazyPrinter& printer) : m_printer(printer) {}

    void setReportFile(const QString& path) override { m_template = path; }
    void setDestination(ReportDestination destination, const QString& pdfPath = {}) override {
        m_destination = destination;
        m_pdfPath = pdfPath;
    }
    void setData(const project::ReportData& data) override {
        m_data = data;
        m_summary.reset();
    }
    void setSummary(const summary::SummaryReport& report) override { m_summary = report; }
    std::optional<QString> run(QWidget* parent) override;

private:
    LazyPrinter& m_printer;
    QString m_template;
    ReportDestination m_destination = ReportDestination::Preview;
    QString m_pdfPath;
    project::ReportData m_data;
    std::optional<summary::SummaryReport> m_summary; // printed instead of m_data when set
};

} // namespace brumalo::services
