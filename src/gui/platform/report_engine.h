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

namespace brumalo::platform {

enum class ReportDestination { Preview, Printer, Pdf };

class ReportEngine {
public:
    virtual ~ReportEngine() = default;
    virtual void setReportFile(const QString& path) = 0;
    // `pdfPath` for the PDF destination only.
    virtual void setDestination(ReportDestination destination, const QString& pdfPath = {}) = 0;
    // A value the template names beside the print record's columns ("file").
    virtual void setValue(const QString& name, const QString& value) = 0;
    // Makes the report now; the failure's description, or nothing.
    virtual std::optional<QString> run(QWidget* parent) = 0;
};

// Our engine: the template is HTML in which {{column}} stands for the text of
// a column of the print record (HTML-escaped, line feeds kept) and
// {{#column}}…{{/column}} keeps its content only while that text is not
// empty. Besides the columns: {{program}}, {{date}}, {{file}}, and the
// values given by setValue; {{&name}} inserts a value as rich text, not
// escaped (the program's own HTML, such as the calculation's trail).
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
    std::optional<QString> run(QWidget* parent) override;

    // Fills a template with values: the engine's text processing, on its own.
    [[nodiscard]] static QString fill(const QString& templ,
                                      const std::map<QString, QString>& values);

private:
    QString m_printDatabase;
    QPrinter& m_printer;
    QString m_template;
    ReportDestination m_destination = ReportDestination::Preview;
    QString m_pdfPath;
    std::map<QString, QString> m_values;
};

} // namespace brumalo::platform
