#include "report/print_document.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <QTextTable>
#include <memory>

namespace brumalo::report {

namespace {

// The resolution a document is laid out at when it has no paint device.
QPointF screenDpi() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
    return {96.0, 96.0};
}

// The margin of the text inside the printable area: 2 cm, in document units.
qreal pageMargin() {
    return 2.0 / 2.54 * screenDpi().x();
}

QString printerLabel(const QPrinter& printer) {
    if (!printer.outputFileName().isEmpty())
        return printer.outputFileName();
    return printer.printerName().isEmpty() ? QStringLiteral("по умолчанию") : printer.printerName();
}

// Where a block begins, in the document's coordinates, and on which page.
qreal topOf(const QTextDocument& doc, const QTextBlock& block) {
    return doc.documentLayout()->blockBoundingRect(block).top();
}

int pageOf(const QTextDocument& doc, const QTextBlock& block, qreal pageHeight) {
    return static_cast<int>(topOf(doc, block) / pageHeight);
}

void breakBefore(const QTextBlock& block) {
    QTextCursor cursor(block);
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
}

// The first place where a page breaks badly: a heading left at the foot of a
// page, away from what it heads, or a table's last row (its total) alone at
// the top of a page, away from the rows it sums. Breaking the page before the
// heading, or before the row above that total, mends it. An invalid block
// where none is left.
QTextBlock badBreak(const QTextDocument& doc, qreal pageHeight) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.blockFormat().headingLevel() > 0 && b.next().isValid() &&
            pageOf(doc, b.next(), pageHeight) > pageOf(doc, b, pageHeight) &&
            b.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_Auto)
            return b;
        QTextCursor at(b);
        QTextTable* table = at.currentTable();
        if (table == nullptr || table->rows() - table->format().headerRowCount() < 3 ||
            table->cellAt(b.position()).row() != table->rows() - 1 ||
            b != table->cellAt(table->rows() - 1, 0).firstCursorPosition().block())
            continue;
        const QTextBlock above = table->cellAt(table->rows() - 2, 0).firstCursorPosition().block();
        if (pageOf(doc, b, pageHeight) > pageOf(doc, above, pageHeight) &&
            above.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_Auto)
            return above;
    }
    return {};
}

} // namespace

PageGeometry layOutOnPages(QTextDocument& doc, const QPrinter& printer) {
    const QPointF dpi = screenDpi();
    const QSizeF paper(printer.width() * dpi.x() / printer.logicalDpiX(),
                       printer.height() * dpi.y() / printer.logicalDpiY());
    QTextOption wrap = doc.defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(wrap);
    PageGeometry g{paper, pageMargin(), 1.0};
    // A wider page can make a table wider still (its columns take what they
    // are given): a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        QTextFrameFormat frame = doc.rootFrame()->frameFormat();
        frame.setMargin(g.margin);
        doc.rootFrame()->setFrameFormat(frame);
        doc.setPageSize(g.page);
        const qreal width = doc.size().width();
        if (width <= g.page.width() + 0.5)
            break;
        g.shrink *= width / g.page.width();
        g.page = paper * g.shrink;
        g.margin = pageMargin() * g.shrink;
    }
    // Each mend moves what follows it down, and may make another break bad:
    // mended one at a time, from the top.
    for (int mended = 0; mended < 64; ++mended) {
        const QTextBlock bad = badBreak(doc, g.page.height());
        if (!bad.isValid())
            break;
        breakBefore(bad);
    }
    return g;
}

std::optional<QString> missingPrinter(const QPrinter& printer) {
    if (!printer.outputFileName().isEmpty())
        return std::nullopt;
    // Without any installed printer Qt quietly turns the printer into a PDF
    // writer without a file, which would print nothing at all.
    if (printer.outputFormat() != QPrinter::NativeFormat ||
        QPrinterInfo::availablePrinters().isEmpty())
        return QStringLiteral(
            "Нет доступного принтера: в системе не установлен ни один принтер. "
            "Отчёт можно сохранить в файл PDF (меню «Файл», «Экспорт в PDF...»).");
    return std::nullopt;
}

void copyPrinterSettings(const QPrinter& settings, QPrinter& job) {
    if (settings.outputFormat() == QPrinter::NativeFormat) {
        job.setPrinterName(settings.printerName());
    } else {
        job.setOutputFormat(settings.outputFormat());
        job.setOutputFileName(settings.outputFileName());
    }
    job.setPageLayout(settings.pageLayout());
    job.setCopyCount(settings.copyCount());
    job.setColorMode(settings.colorMode());
    job.setDuplex(settings.duplex());
    job.setDocName(settings.docName());
}

std::optional<QString> printDocument(const QTextDocument& source, QPrinter& printer) {
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("Не удалось начать печать на принтере «%1».")
            .arg(printerLabel(printer));

    const std::unique_ptr<QTextDocument> doc(source.clone());
    const QPointF dpi = screenDpi();
    const PageGeometry g = layOutOnPages(*doc, printer);
    const QSizeF& page = g.page;
    const qreal margin = g.margin;
    const qreal sx = printer.logicalDpiX() / dpi.x() / g.shrink;
    const qreal sy = printer.logicalDpiY() / dpi.y() / g.shrink;

    // The page number, in the printer's own coordinates and font size.
    const QFont numberFont(doc->defaultFont(), &printer);
    const QFontMetricsF metrics(numberFont, &printer);
    const int pages = doc->pageCount();
    for (int k = 0; k < pages; ++k) {
        if (k > 0 && !printer.newPage()) {
            painter.end();
            return QStringLiteral("Не удалось напечатать страницу %1 на принтере «%2».")
                .arg(k + 1)
                .arg(printerLabel(printer));
        }
        painter.save();
        painter.scale(sx, sy);
        painter.translate(0, -k * page.height());
        doc->drawContents(&painter, QRectF(QPointF(0, k * page.height()), page));
        painter.restore();
        const QString number = QString::number(k + 1);
        painter.setFont(numberFont);
        painter.drawText(QPointF((page.width() - margin) * sx - metrics.horizontalAdvance(number),
                                 (page.height() - margin) * sy + metrics.ascent() +
                                     5 * printer.logicalDpiY() / 72.0),
                         number);
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return QStringLiteral("Принтер «%1» сообщил об ошибке: отчёт не напечатан.")
            .arg(printerLabel(printer));
    return std::nullopt;
}

} // namespace brumalo::report
