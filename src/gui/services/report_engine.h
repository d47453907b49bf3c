#pragma once
// The report engine: from the report template and the print record it makes
// the report and sends it to the preview window, the printer or a PDF file.
// Three operations, as the print commands use them: the report file, the
// destination, and run. Every failure (template missing or unreadable, print
// database missing or locked, no printer, a PDF that cannot be written) comes
// back from run() as a description; nothing is shown by the engine itself.

#include <QString>
#include <map>
#include <optional>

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
    // A value the template names beside the print record's columns ("file").
    virtual void setValue(const QString& name, const QString& value) = 0;
    // Rich text of the program's own that the template inserts as it is
    // ({{&name}}), such as the trail of the calculation.
    virtual void setRichValue(const QString& name, const QString& html) = 0;
    // Makes the report now; the failure's description, or nothing.
    virtual std::optional<QString> run(QWidget* parent) = 0;
};

// Our engine: the template is HTML filled by fillReportTemplate
// (report_template.h) from the columns of the print record and, besides
// them, {{program}}, {{date}}, {{file}} and the values given by setValue
// and setRichValue.
class HtmlReportEngine final : public ReportEngine {
public:
    // `printDatabase`: the print database file; `printer`: the printer the
    // printer set-up dialog configures.
    HtmlReportEngine(QString printDatabase, QPrinter& printer);

    void setReportFile(const QString& path) override { m_template = path; }
    void setDestination(ReportDestination destination, const QString& pdfPath = {}) override {
        m_destination = destination;
        m_pdfPath = pdfPath;
    }
    void setValue(const QString& name, const QString& value) override { m_values[name] = value; }
    void setRichValue(const QString& name, const QString& html) override {
        m_richValues[name] = html;
    }
    std::optional<QString> run(QWidget* parent) override;

private:
    QString m_printDatabase;
    QPrinter& m_printer;
    QString m_template;
    ReportDestination m_destination = ReportDestination::Preview;
    QString m_pdfPath;
    std::map<QString, QString> m_values;
    std::map<QString, QString> m_richValues;
};

} // namespace brumalo::services
