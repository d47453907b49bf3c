/*
 * Makes a report: run reads the HTML template, merges the values given by setValue with the print
 * record's columns, the program title and today's date, fills the template through fill, and sends
 * the resulting QTextDocument to a PDF file, the configured printer or a preview dialog. fill
 * resolves sections first, then substitutes fields. Every failure returns as a text, and success
 * returns nothing.
 */
#include "platform/report_engine.h"

#include "calc/result_table.h"
#include "model/program_files.h"
#include "platform/print_document.h"
#include "refdb/print_record.h"

#include <QDate>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextDocument>

namespace brumalo::platform {

namespace {

// The string is built from its pointer and length, so it does not depend on a terminating null.
QString programTitle() {
    return QString::fromUtf8(model::ProgramTitle.data(),
                             static_cast<qsizetype>(model::ProgramTitle.size()));
}

// Escaping comes before the line-feed replacement, so the inserted <br> is not itself escaped:
// "a<b\nc" gives "a&lt;b<br>c".
QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

HtmlReportEngine::HtmlReportEngine(QString printDatabase, QPrinter& printer)
    : m_printDatabase(std::move(printDatabase)), m_printer(printer) {}

QString HtmlReportEngine::fill(const QString& templ, const std::map<QString, QString>& values) {
    // A missing name gives an empty text, so an unknown field vanishes and an unknown section is
    // dropped.
    auto valueOf = [&](const QString& name) {
        const auto it = values.find(name);
        return it == values.end() ? QString() : it->second;
    };
    // Sections first: {{#name}}…{{/name}} stays only for a non-empty value.
    static const QRegularExpression section(
        QStringLiteral("\\{\\{#([^}]+)\\}\\}(.*?)\\{\\{/\\1\\}\\}"),
        QRegularExpression::DotMatchesEverythingOption);
    QString out = templ;
    // Each pass takes the first section left in the current text, so nested sections are resolved
    // on later passes; the guard stops after 1000.
    for (int guard = 0; guard < 1000; ++guard) {
        const QRegularExpressionMatch m = section.match(out);
        if (!m.hasMatch())
            break;
        const QString kept = valueOf(m.captured(1).trimmed()).isEmpty() ? QString() : m.captured(2);
        out.replace(m.capturedStart(), m.capturedLength(), kept);
    }
    // Names starting with # or / are excluded, so a section tag left without its partner stays as
    // literal text.
    static const QRegularExpression field(QStringLiteral("\\{\\{([^}#/][^}]*)\\}\\}"));
    QString result;
    qsizetype last = 0;
    // The result is assembled from the text between matches plus each substituted value; last
    // marks the end of the previous match.
    for (auto it = field.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        result += out.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1).trimmed();
        // {{&name}}: a value that is rich text of the program's own, kept as it is.
        result += name.startsWith(QLatin1Char('&')) ? valueOf(name.mid(1).trimmed())
                                                    : escaped(valueOf(name));
        last = m.capturedEnd();
    }
    result += out.mid(last);
    return result;
}

std::optional<QString> HtmlReportEngine::run(QWidget* parent) {
    QFile file(m_template);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Не удалось открыть шаблон отчёта «%1»: %2.")
            .arg(m_template, file.errorString());
    const QString templ = QString::fromUtf8(file.readAll());

    // Works on a copy, leaving m_values as given. Print-record columns overwrite setValue values
    // of the same name, and program and date overwrite both.
    std::map<QString, QString> values = m_values;
    try {
        const refdb::TotalsTexts texts = refdb::readPrintRecord(m_printDatabase.toStdString());
        const auto columns = calc::totalsColumns();
        // texts[k] is paired with columns[k] by position.
        for (std::size_t k = 0; k < columns.size(); ++k)
            values[QString::fromUtf8(columns[k].data(),
                                     static_cast<qsizetype>(columns[k].size()))] =
                QString::fromStdString(texts[k]);
    } catch (const std::exception& e) {
        return QStringLiteral("Не удалось прочитать базу данных печати «%1»: %2")
            .arg(m_printDatabase, QString::fromUtf8(e.what()));
    }
    values[QStringLiteral("program")] = programTitle();
    values[QStringLiteral("date")] = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));

    QTextDocument doc;
    doc.setHtml(fill(templ, values));

    switch (m_destination) {
    case ReportDestination::Pdf: {
        // Opening the file first turns an unwritable path into its own error text; opening it for
        // writing also empties an existing file.
        QFile probe(m_pdfPath);
        if (!probe.open(QIODevice::WriteOnly))
            return QStringLiteral("Не удалось записать файл «%1»: %2.")
                .arg(m_pdfPath, probe.errorString());
        probe.close();
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(m_pdfPath);
        // The PDF takes its page layout from the configured printer.
        pdf.setPageLayout(m_printer.pageLayout());
        pdf.setDocName(programTitle());
        if (auto failure = printDocument(doc, pdf))
            return failure;
        // An empty file after printing counts as a failure.
        if (QFile(m_pdfPath).size() == 0)
            return QStringLiteral("Не удалось записать файл «%1».").arg(m_pdfPath);
        return std::nullopt;
    }
    case ReportDestination::Printer: {
        if (auto missing = missingPrinter(m_printer))
            return missing;
        QPrinter job(QPrinter::HighResolution);
        // A fresh job receives a copy of the configured settings, so m_printer itself is not
        // printed on.
        copyPrinterSettings(m_printer, job);
        job.setDocName(programTitle());
        return printDocument(doc, job);
    }
    case ReportDestination::Preview: {
        // The preview works on m_printer itself; paint results are ignored, and this case always
        // returns nothing.
        QPrintPreviewDialog preview(&m_printer, parent);
        preview.setWindowTitle(QStringLiteral("Предварительный Просмотр"));
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                         [&doc](QPrinter* p) { (void)printDocument(doc, *p); });
        preview.exec();
        return std::nullopt;
    }
    }
    // Reached only for a destination outside the three enumerators.
    return std::nullopt;
}

} // namespace brumalo::platform
