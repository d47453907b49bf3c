/*
 * Fills an HTML report template from either a room's values or a summary's, lays it out in a
 * QTextDocument with its chart images, and sends it to a PDF file, the printer or a preview. The
 * shared LazyPrinter supplies the page set-up each time. PDF and printer output copy it into a
 * printer of their own, while the preview uses the shared printer directly and gives its
 * orientation back afterwards. A failure returns as a description, success as std::nullopt.
 */
#include "services/report_engine.h"

#include "model/program_files.h"
#include "services/print_document.h"
#include "services/report_summary.h"
#include "services/report_template.h"
#include "services/report_values.h"
#include "services/summary_chart.h"
#include "services/summary_values.h"

#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTextDocument>

namespace brumalo::services {

namespace {

QString programTitle() {
    return QString::fromUtf8(model::ProgramTitle.data(),
                             static_cast<qsizetype>(model::ProgramTitle.size()));
}

// The share of the available screen the preview window takes, each way.
constexpr double kPreviewShare = 0.9;

} // namespace

void fitPreview(QPrintPreviewDialog& preview, const QWidget* parent) {
    // Without a parent the primary screen is used; with no screen at all the preview keeps its own
    // size.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // Example: an available area of 1920 × 1040 gives a 1728 × 936 window, whose top-left corner
    // is moved half that size away from the area's centre.
    const QSize size(static_cast<int>(area.width() * kPreviewShare),
                     static_cast<int>(area.height() * kPreviewShare));
    preview.resize(size);
    preview.move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    // The pages are fitted to the width only after the window has its final size.
    if (auto* pages = preview.findChild<QPrintPreviewWidget*>())
        pages->fitToWidth();
}

std::optional<QString> HtmlReportEngine::run(QWidget* parent) {
    QFile file(m_template);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Не удалось открыть шаблон отчёта «%1»: %2.")
            .arg(m_template, file.errorString());
    const QString templ = QString::fromUtf8(file.readAll());

    // A summary, when there is one, takes the place of the room's data. The program title and
    // today's date are then written over any plain values of the same name.
    ReportValues values = m_summary ? summaryValues(*m_summary) : reportValues(m_data);
    values.plain[QStringLiteral("program")] = programTitle();
    values.plain[QStringLiteral("date")] =
        QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));

    QTextDocument doc;
    // The chart images are added only after the HTML has been set.
    doc.setHtml(fillReportTemplate(templ, values.plain, values.rich, values.lists));
    if (m_summary)
        addSummaryChartImages(*m_summary, doc);
    else
        addChartImage(m_data.table, doc);
    // A summary's wide table goes on landscape pages.
    const auto orient = [this](QPrinter& printer) {
        if (m_summary)
            printer.setPageOrientation(QPageLayout::Landscape);
    };

    switch (m_destination) {
    case ReportDestination::Pdf: {
        // Opening the file for writing catches a path that cannot be written, with the system's
        // reason, before any layout is done; an existing file is emptied by it.
        QFile probe(m_pdfPath);
        if (!probe.open(QIODevice::WriteOnly))
            return QStringLiteral("Не удалось записать файл «%1»: %2.")
                .arg(m_pdfPath, probe.errorString());
        probe.close();
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(m_pdfPath);
        // The PDF takes the set-up printer's page layout, and then the landscape orientation when
        // it is a summary.
        pdf.setPageLayout(m_printer.get().pageLayout());
        orient(pdf);
        pdf.setDocName(programTitle());
        if (auto failure = printDocument(doc, pdf))
            return failure;
        // A file still empty after printing counts as a failure even when printDocument reported
        // none.
        if (QFile(m_pdfPath).size() == 0)
            return QStringLiteral("Не удалось записать файл «%1».").arg(m_pdfPath);
        return std::nullopt;
    }
    case ReportDestination::Printer: {
        // A missing printer is reported before any job is made.
        if (auto missing = missingPrinter(m_printer.get()))
            return missing;
        QPrinter job(QPrinter::HighResolution);
        // Settings are copied into a separate job, so the landscape orientation set for a summary
        // never reaches the shared printer.
        copyPrinterSettings(m_printer.get(), job);
        orient(job);
        job.setDocName(programTitle());
        return printDocument(doc, job);
    }
    case ReportDestination::Preview: {
        // The preview shows (and prints on) the printer the user set up; the
        // orientation a summary takes is given back when the preview closes.
        QPrinter& printer = m_printer.get();
        // Saved before orient changes it, so that it can be given back after the preview.
        const QPageLayout::Orientation kept = printer.pageLayout().orientation();
        orient(printer);
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle(QStringLiteral("Предварительный Просмотр"));
        // The preview asks for the pages each time it redraws, and a failure there is dropped. The
        // captured doc outlives the dialog because the dialog is declared after it.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                         [&doc](QPrinter* p) { (void)printDocument(doc, *p); });
        fitPreview(preview, parent);
        preview.exec();
        // Only a summary changed the orientation, so only then is it given back.
        if (m_summary)
            printer.setPageOrientation(kept);
        return std::nullopt;
    }
    }
    // Reached only for a destination outside the enum.
    return std::nullopt;
}

} // namespace brumalo::services
