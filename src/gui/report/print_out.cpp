/*
 * Turns a PrintJob into a QTextDocument by reading its template file as UTF-8, filling it with the
 * job's values and adding its pictures. It then sends the document to the destination the target
 * names. PDF and printer output each use a fresh high-resolution QPrinter built from the user's
 * settings. The preview uses the user's printer itself and gives its orientation back afterwards.
 * Failures return as descriptions; the preview never returns one.
 */
#include "report/print_out.h"

#include "model/program_files.h"
#include "report/print_document.h"
#include "report/report_template.h"
#include "services/utf8_text.h"

#include <QFile>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>

namespace brumalo::report {

namespace {

// The share of the available screen the preview window takes, each way.
constexpr double kPreviewShare = 0.9;

// The title of the printed document (a PDF's, a print queue's): the one the
// template gives in its <title>, or the program's for a template without one.
QString titleOf(const QTextDocument& doc) {
    // simplified() collapses whitespace, so a title of only spaces counts as missing.
    const QString title = doc.metaInformation(QTextDocument::DocumentTitle).simplified();
    return title.isEmpty() ? services::qs(model::ProgramTitle) : title;
}

void orient(const PrintJob& job, QPrinter& printer) {
    // Without an orientation of its own, the job keeps the printer's.
    if (job.orientation)
        printer.setPageOrientation(*job.orientation);
}

std::optional<QString> toPdf(const PrintJob& job, const QTextDocument& doc, const QString& path,
                             const QPrinter& settings) {
    // Opening the file first reports an unwritable path with the system's reason before any
    // printing is done; write-only opening also empties an existing file.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
        return QStringLiteral("Не удалось записать файл «%1»: %2.").arg(path, probe.errorString());
    probe.close();
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    // Only the page layout is taken from the user's settings; printer name, copies and duplex do
    // not apply to a PDF.
    pdf.setPageLayout(settings.pageLayout());
    orient(job, pdf);
    pdf.setDocName(titleOf(doc));
    if (auto failure = printDocument(doc, pdf))
        return failure;
    // An empty file after a print that reported no failure still counts as a failure.
    if (QFile(path).size() == 0)
        return QStringLiteral("Не удалось записать файл «%1».").arg(path);
    return std::nullopt;
}

std::optional<QString> toPrinter(const PrintJob& job, const QTextDocument& doc,
                                 const QPrinter& settings) {
    // Checked on the user's settings, before anything is copied.
    if (auto missing = missingPrinter(settings))
        return missing;
    QPrinter printer(QPrinter::HighResolution);
    copyPrinterSettings(settings, printer);
    orient(job, printer);
    printer.setDocName(titleOf(doc));
    return printDocument(doc, printer);
}

// The preview shows (and prints on) the printer the user set up; the
// orientation a job takes is given back when the preview closes.
void toPreview(const PrintJob& job, const QTextDocument& doc, QPrinter& printer, QWidget* parent) {
    // The printer's orientation is saved before the job's own is applied.
    const QPageLayout::Orientation kept = printer.pageLayout().orientation();
    orient(job, printer);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Предварительный Просмотр"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&doc](QPrinter* p) { (void)printDocument(doc, *p); });
    fitPreview(preview, parent);
    preview.exec();
    // Restored only when the job changed it.
    if (job.orientation)
        printer.setPageOrientation(kept);
}

} // namespace

void fitPreview(QPrintPreviewDialog& preview, const QWidget* parent) {
    // The parent's screen, else the primary one; with no screen at all the dialog keeps its size
    // and place.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // For example, an available area of 1920×1040 gives a window of 1728×936, moved so its centre
    // meets the area's centre.
    const QSize size(static_cast<int>(area.width() * kPreviewShare),
                     static_cast<int>(area.height() * kPreviewShare));
    preview.resize(size);
    preview.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    if (auto* pages = preview.findChild<QPrintPreviewWidget*>())
        pages->fitToWidth();
}

std::optional<QString> jobDocument(const PrintJob& job, QTextDocument& doc) {
    QFile file(job.templatePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Не удалось открыть шаблон отчёта «%1»: %2.")
            .arg(job.templatePath, file.errorString());
    const QString templ = QString::fromUtf8(file.readAll());
    // The template is filled from the job's plain, rich and list values before becoming the
    // document's HTML.
    doc.setHtml(fillReportTemplate(templ, job.values.plain, job.values.rich, job.values.lists));
    addPictures(job.pictures, doc);
    return std::nullopt;
}

std::optional<QString> printJob(const PrintJob& job, const PrintTarget& target, QPrinter& printer,
                                QWidget* parent) {
    // Lives for this call only; the preview's lambda holds it by reference, which lasts because
    // exec() returns before the call does.
    QTextDocument doc;
    if (auto failure = jobDocument(job, doc))
        return failure;

    switch (target.destination) {
    case Destination::Pdf:
        return toPdf(job, doc, target.pdfPath, printer);
    case Destination::Printer:
        return toPrinter(job, doc, printer);
    case Destination::Preview:
        toPreview(job, doc, printer, parent);
        return std::nullopt;
    }
    // Reached only for a value outside the enum.
    return std::nullopt;
}

} // namespace brumalo::report
