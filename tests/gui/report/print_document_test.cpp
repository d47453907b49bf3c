// Pages as printing lays them out: no heading left at the foot of a page
// without what it heads, no table's total row alone at the top of a page,
// whatever the length of what comes before them.
#include "report/print_document.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPrinter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace brumalo;

namespace {

int pageOf(const QTextDocument& doc, const QTextBlock& block, qreal pageHeight) {
    return static_cast<int>(doc.documentLayout()->blockBoundingRect(block).top() / pageHeight);
}

QTextBlock cellBlock(QTextTable* table, int row) {
    return table->cellAt(row, 0).firstCursorPosition().block();
}

} // namespace

class PrintDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void aTotalRowAndAHeadingKeepTheirCompany() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Every length of what comes before, over two pages: some of them
        // would leave the total or the heading where it must not stand.
        for (int lines = 10; lines < 110; ++lines) {
            QString html = QStringLiteral("<p>") + QStringLiteral("строка<br>").repeated(lines) +
                           QStringLiteral("</p><h2>Теплопритоки</h2><p>текст</p>"
                                          "<table border=\"1\"><thead><tr><th>Источник</th>"
                                          "<th>Вт</th></tr></thead>");
            for (int row = 0; row < 30; ++row)
                html += QStringLiteral("<tr><td>стена %1</td><td>10</td></tr>").arg(row);
            html += QStringLiteral("<tr><td><b>Итого</b></td><td>300</td></tr></table>");
            QTextDocument doc;
            doc.setHtml(html);
            const report::PageGeometry g = report::layOutOnPages(doc, printer);
            const qreal h = g.page.height();

            QTextBlock heading = doc.begin();
            while (heading.isValid() && heading.blockFormat().headingLevel() == 0)
                heading = heading.next();
            QVERIFY(heading.isValid());
            QVERIFY2(pageOf(doc, heading, h) == pageOf(doc, heading.next(), h),
                     qPrintable(QString::number(lines)));

            QTextTable* table = nullptr;
            for (QTextFrame* f : doc.rootFrame()->childFrames())
                if ((table = qobject_cast<QTextTable*>(f)))
                    break;
            QVERIFY(table);
            const int last = table->rows() - 1;
            QVERIFY2(pageOf(doc, cellBlock(table, last), h) ==
                         pageOf(doc, cellBlock(table, last - 1), h),
                     qPrintable(QString::number(lines)));
        }
    }
};

QTEST_MAIN(PrintDocumentTest)
#include "print_document_test.moc"
