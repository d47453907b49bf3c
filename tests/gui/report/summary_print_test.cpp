// The printed room summary: the template's values over the summary table's
// texts, user text escaped, a real PDF on landscape pages, the print
// commands' dialogs and failures, and the chart for no rooms and for many.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "report/print_document.h"
#include "report/print_job.h"
#include "report/print_out.h"
#include "report/summary_chart.h"
#include "report/summary_values.h"
#include "shell/dialog_folders.h"
#include "shell/print_commands.h"
#include "summary/summary_export.h"
#include "summary_fixture.h"

#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

using namespace brumalo;
using namespace summary_fixture;
using summary::Column;

namespace {

// The summary template from the data folder; Printing copies it into each fresh program folder and
// aLabelReachesTheReportAsText fills it directly.
const QString kTemplate = QStringLiteral(BRUMALO_DATA_DIR "/brumalosum.rpt");

// Returns the file's text as UTF-8, or an empty string when the file cannot be opened.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The print commands on a program folder of their own, headless.
struct Printing {
    // Pass false to leave the template out of the program folder, as
    // aMissingTemplateIsOneWarningNamingIt needs.
    explicit Printing(bool withTemplate = true) {
        const QString folder = freshProgramFolder();
        if (withTemplate)
            QFile::copy(kTemplate, folder + QStringLiteral("/brumalosum.rpt"));
        // summarySource is handed this folder in job(), so the copied template is looked up here.
        state.AppPath = QDir::toNativeSeparators(folder).toStdString();
        // PDF output in portrait is the starting state that
        // thePdfIsLandscapeAndLeavesThePrinterAsSet checks is kept after a landscape export.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageOrientation(QPageLayout::Portrait);
    }
    model::AppState state;
    refdb::RefTables tables;
    project::RunResult run;
    ScriptedMessages messages;
    // Members are initialised in declaration order, so ctx, folders, lazyPrinter, engine and both
    // command sets are each built after the members they are given.
    views::ViewContext ctx{state, tables, run, messages, nullptr, {}, {}, {}, {}, {}, {}, {}};
    ScriptedDialogs dialogs;
    services::MemorySettingsStore settings;
    shell::DialogFolders folders{state, settings};
    QPrinter printer;
    services::LazyPrinter lazyPrinter{printer};
    services::HtmlReportEngine engine{lazyPrinter};
    // The "recorded" commands run on this engine, whose runs, destination, paths, summary and
    // scripted failure the dialog test reads back; "html" uses the real HTML engine on the same
    // printer.
    RecordingEngine recording;
    shell::PrintCommands html{ctx, dialogs, folders, engine, lazyPrinter, nullptr};
    shell::PrintCommands recorded{ctx, dialogs, folders, recording, lazyPrinter, nullptr};

    // The summary's print job as the summary window's commands hand it on.
    shell::JobSource job(const summary::SummaryReport& report, const QString& untitled = {}) {
        // The untitled name is what the PDF name is suggested from when the report has no file:
        // "Сводка" gives "Сводка.pdf".
        return shell::summarySource(report, state.AppPath, untitled);
    }
};

// Collects one named value from each item in order; at() throws if an item lacks the name, which
// fails the test.
QStringList texts(const std::vector<report::TemplateItem>& items, const QString& name) {
    QStringList out;
    for (const report::TemplateItem& item : items)
        out << item.values.at(name);
    return out;
}

} // namespace

class SummaryPrintTest : public QObject {
    Q_OBJECT

    refdb::RefTables m_tables;

    // A new filled table each call, so a test that changes a label or the factor leaves the
    // others' data alone.
    summary::SummaryTable filled() { return summary_fixture::filledSummary(m_tables); }

private slots:
    // The tables load once for all tests; an empty result from loadAll means nothing failed.
    void initTestCase() { QVERIFY(m_tables.loadAll(kDb).empty()); }

    void valuesAreTheTablesTextsInTheOrderShown() {
        summary::SummaryTable table = filled();
        // The order {1, 0, 2} sets the rooms' order in the report, as the labels below show; of
        // the path only the file name "Офисы.rbs" reaches the values.
        const summary::SummaryReport report =
            summary::makeSummaryReport(table, {1, 0, 2}, "/somewhere/Офисы.rbs");
        const report::ReportValues v = report::summaryValues(report);

        // The expected headings are each column's first heading, in columns() order.
        QStringList headings;
        for (const summary::ColumnDef& def : summary::columns())
            headings << views::qs(summary::headingOf(def.column, 0));
        QCOMPARE(texts(v.lists.at(QStringLiteral("columns")), QStringLiteral("heading")), headings);

        const auto& rooms = v.lists.at(QStringLiteral("rooms"));
        QCOMPARE(texts(rooms, QStringLiteral("label")),
                 QStringList({QStringLiteral("Офис с замечаниями"), QStringLiteral("Офис"),
                              QStringLiteral("Нет")}));
        // Every room carries one cell per column, each the row's own text for that column in the
        // same order.
        for (std::size_t r = 0; r < rooms.size(); ++r) {
            const auto& cells = rooms[r].lists.at(QStringLiteral("cells"));
            QCOMPARE(cells.size(), std::size_t{summary::kColumnCount});
            for (std::size_t c = 0; c < cells.size(); ++c)
                QCOMPARE(cells[c].values.at(QStringLiteral("text")),
                         views::qs(report.rows[r].text(summary::columns()[c].column)));
        }
        QCOMPARE(rooms[1]
                     .lists.at(QStringLiteral("cells"))[static_cast<int>(Column::CoolingLoad)]
                     .values.at(QStringLiteral("text")),
                 QStringLiteral("7526.1"));
        // "failed" is "1" only for the room without figures and empty for the others; that room's
        // reason is given too.
        QCOMPARE(texts(rooms, QStringLiteral("failed")),
                 QStringList({QString(), QString(), QStringLiteral("1")}));
        QVERIFY(
            rooms[2].values.at(QStringLiteral("reason")).contains(QStringLiteral("нет такого")));

        const auto& totals = v.lists.at(QStringLiteral("totals"));
        // The first totals cell carries the incomplete note, which also stands alone under
        // "incomplete".
        QCOMPARE(totals.front().values.at(QStringLiteral("text")),
                 QStringLiteral("Итого (неполные: нет 1 из 3 помещений)"));
        QCOMPARE(totals[static_cast<int>(Column::CoolingLoad)].values.at(QStringLiteral("text")),
                 QStringLiteral("20282.4"));
        QCOMPARE(v.plain.at(QStringLiteral("incomplete")), QStringLiteral("нет 1 из 3 помещений"));
        QCOMPARE(v.plain.at(QStringLiteral("file")), QStringLiteral("Офисы.rbs"));
        QCOMPARE(v.plain.at(QStringLiteral("factor")), QStringLiteral("0.9"));
        QCOMPARE(v.plain.at(QStringLiteral("system load heading")),
                 QStringLiteral("Нагрузка системы (Вт), коэффициент 0.9"));
        // Worked: the cooling total 20282.4 × factor 0.9 = 18254.16, shown as 18254.2.
        QCOMPARE(v.plain.at(QStringLiteral("system load")), QStringLiteral("18254.2"));
        // Three rooms fit in a single chart part.
        QCOMPARE(v.lists.at(QStringLiteral("charts")).size(), std::size_t{1});

        // A factor that cannot be used: the command line's words.
        table.setFactor(std::nullopt);
        // No order and no path: the file value comes out empty.
        const report::ReportValues none =
            report::summaryValues(summary::makeSummaryReport(table, {}, ""));
        QCOMPARE(none.plain.at(QStringLiteral("factor")), views::qs(summary::kNoFactor));
        QCOMPARE(none.plain.at(QStringLiteral("system load")), views::qs(summary::kNoSystemLoad));
        QCOMPARE(none.plain.at(QStringLiteral("system load heading")),
                 QStringLiteral("Нагрузка системы (Вт)"));
        QCOMPARE(none.plain.at(QStringLiteral("file")), QString());
    }

    void aLabelReachesTheReportAsText() {
        summary::SummaryTable table = filled();
        // A label holding markup and an ampersand must reach the HTML escaped, not as tags.
        table.setLabel(0, "<b>Офис & Co</b>");
        const report::ReportValues v =
            report::summaryValues(summary::makeSummaryReport(table, {}, ""));
        const QString html =
            report::fillReportTemplate(readAll(kTemplate), v.plain, v.rich, v.lists);
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;Офис &amp; Co&lt;/b&gt;")));
        QVERIFY(!html.contains(QStringLiteral("<b>Офис")));
        // Every tag of the template was filled, none left in the output.
        QVERIFY(!html.contains(QStringLiteral("{{")));
    }

    void thePdfIsLandscapeAndLeavesThePrinterAsSet() {
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (pdftotextProgram().isEmpty() || pdfinfo.isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");
        Printing p;
        const QString pdf = tempFolder().path() + QStringLiteral("/сводка.pdf");
        const summary::SummaryTable table = filled();
        // The export goes through the real HTML engine to a PDF whose name has Cyrillic letters.
        p.html.exportPdfTo(p.job(summary::makeSummaryReport(table, {}, "")), pdf);
        QCOMPARE(p.messages.shown, QStringList());
        QVERIFY(QFileInfo(pdf).size() > 0);
        // The landscape summary must not leave the shared printer turned to landscape.
        QCOMPARE(p.printer.pageLayout().orientation(), QPageLayout::Portrait);

        QProcess info;
        info.start(pdfinfo, {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString meta = QString::fromUtf8(info.readAllStandardOutput());
        const auto size =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(meta);
        QVERIFY(size.hasMatch());
        // A page wider than it is tall is landscape.
        QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());

        // The PDF's title is the summary's (this one has no file).
        QVERIFY2(
            meta.contains(QRegularExpression(QStringLiteral("Title:\\s+Сводка по помещениям\n"))),
            qPrintable(meta));

        // The words without their spaces: a narrow column wraps a label (a
        // label's lines, read back, lie among the other columns' figures: its
        // longest word stands for it).
        const std::optional<QString> text = pdfText(pdf);
        // Whitespace is dropped from both sides because wrapping and column layout scatter spaces
        // and line breaks in the extracted text.
        QVERIFY(text);
        const auto squeezed = [](QString s) {
            return s.remove(QRegularExpression(QStringLiteral("\\s")));
        };
        for (const QString& expected :
             {QStringLiteral("Сводка по помещениям"), QStringLiteral("замечаниями"),
              QStringLiteral("Итого"), QStringLiteral("Коэффициент одновременности: 0.9"),
              QStringLiteral("Нагрузка системы (Вт), коэффициент 0.9: 18254.2")})
            QVERIFY2(squeezed(*text).contains(squeezed(expected)), qPrintable(expected));
    }

    // Printed, the rooms' table takes its columns' widths from their contents,
    // fits the page's width, breaks its headings between words only (never
    // «Площад/ь») and repeats its heading on every page it spans.
    void thePrintedTableReadsOnEveryPage() {
        if (pdftotextProgram().isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        Printing p;
        const summary::SummaryTable table = filled();
        summary::SummaryReport report = summary::makeSummaryReport(table, {}, "");
        // 80 copies of the first room make the table run over several landscape pages.
        report.rows.resize(80, report.rows.front());
        const shell::JobSource source = p.job(report);
        const std::optional<report::PrintJob> job = source.make();
        QVERIFY(job);

        QTextDocument doc;
        // A false result here means the document was built from the job without error.
        QVERIFY(!report::jobDocument(*job, doc));
        QPrinter landscape(QPrinter::HighResolution);
        landscape.setOutputFormat(QPrinter::PdfFormat);
        landscape.setPageOrientation(QPageLayout::Landscape);
        // The 0.5 allows for rounding of the laid-out width against the page's width.
        const report::PageGeometry pages = report::layOutOnPages(doc, landscape);
        QVERIFY(doc.size().width() <= pages.page.width() + 0.5);
        QVERIFY(doc.pageCount() > 1);
        // The rooms' table is taken as the first table frame directly under the root frame.
        QTextTable* rooms = nullptr;
        for (QTextFrame* f : doc.rootFrame()->childFrames())
            if ((rooms = qobject_cast<QTextTable*>(f)))
                break;
        QVERIFY(rooms);
        // One heading row, which Qt's text layout repeats at the top of each page the table spans.
        QCOMPARE(rooms->format().headerRowCount(), 1);
        for (int c = 0; c < rooms->columns(); ++c) {
            const QTextBlock b = rooms->cellAt(0, c).firstCursorPosition().block();
            const QString text = b.text();
            // For every line of a heading but the last, the break must follow a space, hyphen or
            // slash; the failure message marks the break with a bar.
            for (int k = 0; k + 1 < b.layout()->lineCount(); ++k) {
                const QTextLine line = b.layout()->lineAt(k);
                const int end = line.textStart() + line.textLength();
                QVERIFY2(end > 0 && end < text.size() &&
                             (text[end - 1].isSpace() || text[end - 1] == QLatin1Char('-') ||
                              text[end - 1] == QLatin1Char('/')),
                         qPrintable(text.left(end) + QLatin1Char('|') + text.mid(end)));
            }
        }

        const QString pdf = tempFolder().path() + QStringLiteral("/сводка.pdf");
        p.html.exportPdfTo(source, pdf);
        QCOMPARE(p.messages.shown, QStringList());
        const std::optional<QString> text = pdfText(pdf);
        QVERIFY(text);
        // pdftotext separates pages with form feeds; empty parts are dropped.
        const QStringList printed = text->split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QVERIFY(printed.size() > 1);
        const auto squeezed = [](QString s) {
            return s.remove(QRegularExpression(QStringLiteral("\\s")));
        };
        const QString heading = squeezed(job->values.lists.at(QStringLiteral("columns"))
                                             .front()
                                             .values.at(QStringLiteral("heading")));
        // All 80 rooms share one label, so any page showing it holds rows of the table.
        const QString room = squeezed(views::qs(report.rows.front().label));
        int withRooms = 0;
        for (const QString& page : printed)
            if (squeezed(page).contains(room)) {
                ++withRooms;
                QVERIFY2(squeezed(page).contains(heading), qPrintable(page));
            }
        // The rooms must span at least two pages, each checked above to hold the heading.
        QVERIFY(withRooms > 1);
    }

    void aMissingTemplateIsOneWarningNamingIt() {
        // Without the template the export must stop with one message naming the file and write no
        // PDF.
        Printing p(false);
        const QString pdf = tempFolder().path() + QStringLiteral("/нет шаблона.pdf");
        const summary::SummaryTable table = filled();
        p.html.exportPdfTo(p.job(summary::makeSummaryReport(table, {}, "")), pdf);
        QCOMPARE(p.messages.shown.size(), 1);
        QVERIFY(p.messages.shown[0].contains(QStringLiteral("brumalosum.rpt")));
        QVERIFY(!QFile::exists(pdf));
    }

    void theDialogsStartTheCommandsOrEndThem() {
        Printing p;
        const summary::SummaryTable table = filled();
        const QString saved = tempFolder().path() + QStringLiteral("/Офисы.rbs");
        const summary::SummaryReport report =
            summary::makeSummaryReport(table, {}, saved.toStdString());

        // Cancelled: nothing runs, nothing is shown.
        p.recorded.exportPdf(p.job(report));
        // Declining printer setup cancels the preview before the engine runs.
        p.dialogs.acceptPrinterSetup = false;
        p.recorded.preview(p.job(report));
        QCOMPARE(p.recording.runs, 0);
        QCOMPARE(p.messages.shown, QStringList());
        // The dialog offers PDF files, a name made from the summary's file ("Офисы.rbs" gives
        // "Офисы.pdf") and that file's folder.
        QCOMPARE(p.dialogs.filters,
                 QStringList(QStringLiteral("Файлы PDF (*.pdf);;Все файлы (*)")));
        QCOMPARE(p.dialogs.initials, QStringList(QStringLiteral("Офисы.pdf")));
        QCOMPARE(QDir::fromNativeSeparators(p.dialogs.folders.front()), tempFolder().path());

        // Chosen: the summary goes to the engine with the summary template.
        p.dialogs.saveAs = tempFolder().path() + QStringLiteral("/выбранный.pdf");
        // With a file chosen, the export now reaches the engine once.
        p.recorded.exportPdf(p.job(report));
        QCOMPARE(p.recording.runs, 1);
        QCOMPARE(p.recording.destination, services::ReportDestination::Pdf);
        QCOMPARE(p.recording.pdfPath, *p.dialogs.saveAs);
        QVERIFY(QDir::fromNativeSeparators(p.recording.reportFile)
                    .endsWith(QStringLiteral("/brumalosum.rpt")));
        // The engine gets the summary itself, with all three rooms.
        QVERIFY(p.recording.summary && p.recording.summary->rows.size() == 3);

        // Not saved yet: the suggested name, and the engine's failure is one warning.
        p.recording.failure = QStringLiteral("Не удалось записать файл.");
        // The report has no file, so the untitled name is used for the suggestion.
        p.recorded.exportPdf(
            p.job(summary::makeSummaryReport(table, {}, ""), QStringLiteral("Сводка")));
        QCOMPARE(p.dialogs.initials.back(), QStringLiteral("Сводка.pdf"));
        // The engine's failure text is shown as it is, and it is the only message of the whole
        // test.
        QCOMPARE(p.messages.shown, QStringList(*p.recording.failure));
    }

    void theChartFitsNoRoomsAndMany() {
        // No room with figures: no chart at all.
        summary::SummaryTable table(m_tables, 0);
        // One room that has no figures: nothing to chart.
        table.fill({{"Нет", kMissing}}, 0.9);
        summary::SummaryReport report = summary::makeSummaryReport(table, {}, "");
        // An empty "chart" value tells the template to show no chart, and no first picture is
        // added to the document.
        QCOMPARE(report::summaryValues(report).plain.at(QStringLiteral("chart")), QString());
        QTextDocument empty;
        report::addPictures(report::summaryChartPictures(report), empty);
        QVERIFY(empty.resource(QTextDocument::ImageResource, QUrl(report::summaryChartImage(1)))
                    .isNull());

        // Loads of nothing: labels without bars.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        // Bars of zero load still give a picture, with labels and no bars.
        const std::vector<report::SummaryBar> zero{{QStringLiteral("А"), QStringLiteral("0.0"), 0},
                                                   {QStringLiteral("Б"), QStringLiteral("0.0"), 0}};
        QVERIFY(!report::renderSummaryChart(zero, 0, 30, 0, font, 900, 2).isNull());

        // A thousand rooms: page-sized parts, up to the limit, and a note.
        table.fill({{"Офис", kOffice}}, 0.9);
        report = summary::makeSummaryReport(table, {}, "");
        // 1000 copies of one office room, more than the chart shows.
        report.rows.assign(1000, report.rows.front());
        const report::ReportValues v = report::summaryValues(report);
        // The parts stop at the bar limit: kMaxChartBars / kBarsPerImage parts, however many rooms
        // there are.
        QCOMPARE(v.lists.at(QStringLiteral("charts")).size(),
                 report::kMaxChartBars / report::kBarsPerImage);
        // The note names the full room count, 1000.
        QVERIFY(v.plain.at(QStringLiteral("chart omitted")).contains(QStringLiteral("1000")));
        QTextDocument doc;
        report::addPictures(report::summaryChartPictures(report), doc);
        // Picture names count from 1, so the list's size names the last part.
        const QImage last =
            doc.resource(
                   QTextDocument::ImageResource,
                   QUrl(report::summaryChartImage(v.lists.at(QStringLiteral("charts")).size())))
                .value<QImage>();
        // The pictures are made at twice the chart's width, which is why the height bound below is
        // also doubled.
        QCOMPARE(last.width(), report::kSummaryChartWidth * 2);
        // A part within a landscape page's height (about 640 units).
        QVERIFY(last.height() > 0 && last.height() < 600 * 2);
    }
};

// A full application, since the chart is drawn with fonts and the tests print through QPrinter.
QTEST_MAIN(SummaryPrintTest)
#include "summary_print_test.moc"
