// The load chart and the equipment size beside the results view's tables,
// and the same in the report.
#include "calc/load_summary.h"
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/number_text.h"
#include "report/load_chart_painter.h"
#include "shell/report_printer.h"
#include "views/load_chart_view.h"
#include "views/regime_view.h"
#include "views/results_view.h"
#include "views/structure_view.h"

#include <QGroupBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace brumalo;
using calc::Row;

namespace {

// A warm room with a south wall, people and a margin: every category counts.
void makeWarm(GuiProgram& p) {
    // The two structure lists are set by index while another view may be active. Only the margin
    // is typed, after the regime view is activated, and focus then moves on to the humidity field.
    auto* s = p.views().structure;
    s->cboWallOrient->setCurrentIndex(2);
    s->cboIntPos[1]->setCurrentIndex(3);
    p.window->activate(p.views().regime);
    typeAndLeave(p.views().regime->txtSafety, QStringLiteral("15"), p.views().regime->txtRoomHum);
}

// The chart shows exactly the category cells of the view.
void expectChartIsTheCells(views::ResultsView* r) {
    // The chart is read back from the widget, so the checks below compare what the widget holds
    // after the last recalculation with the cells beside it.
    const calc::LoadChart& chart = r->picLoadChart->chart();
    QCOMPARE(QString::fromStdString(chart.title), r->lblRL->text());
    // There is one bar per entry of kChartRows, whatever the values, so the count holds even while
    // every category is still zero.
    QCOMPARE(chart.bars.size(), calc::kChartRows.size());
    for (const calc::ChartBar& bar : chart.bars) {
        QCOMPARE(QString::fromStdString(bar.value), r->valueCell(bar.row)->text());
        QCOMPARE(QString::fromStdString(bar.share), r->shareCell(bar.row)->text());
        // The caption is taken as UTF-8 with its explicit length, so it needs no terminating null.
        QCOMPARE(QString::fromUtf8(bar.caption.data(), static_cast<qsizetype>(bar.caption.size())),
                 r->caption(bar.row)->text());
    }
}

} // namespace

// m_dir owns the temporary folder that holds the reference database. It lives for the whole run,
// so every slot can open m_db in a fresh GuiProgram.
class LoadChartTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;

private slots:
    // This runs once before the first test slot, and the database it builds is shared by all of
    // them.
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    // The chart is checked on the default project first, then after makeWarm. Then come the
    // equipment texts in metric units, the same in American units, and last the layout of the
    // chart when the window is resized.
    void theChartAndTheSizeFollowEveryCalculationInBothUnitSystems() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        p.window->activate(r);
        expectChartIsTheCells(r);
        // makeWarm leaves the regime view active, so the results view is activated again to
        // recalculate.
        makeWarm(p);
        p.window->activate(r);
        expectChartIsTheCells(r);
        // largest() above zero shows that makeWarm produced at least one nonzero category.
        QVERIFY(r->picLoadChart->chart().largest() > 0);
        // The size is the category total, in kW from watts.
        const double watts =
            model::readLeadingNumber(r->valueCell(Row::CoolingLoad)->text().toStdString());
        QVERIFY(r->lblEquipmentLoad->text().startsWith(
            t("Нагрузка с запасом: ") +
            QString::fromStdString(model::formatFixed(watts / 1000, 2)) + t(" кВт · ")));
        // Only the prefix is checked, because the size chosen depends on the classes in the
        // database.
        QVERIFY(r->lblEquipmentChoice->text().startsWith(
            t("Наименьший подходящий типоразмер кондиционера: ")));

        // Units 1 switch the tables to BTU/h, which the heading below confirms.
        p.window->setUnits(1);
        p.window->activate(r);
        QCOMPARE(r->lblRL->text(), t("Тепл. нагрузка (BTU/h)"));
        expectChartIsTheCells(r);
        // In American units too the size gives all three units, BTU/h as the table shows them.
        const double btuh =
            model::readLeadingNumber(r->valueCell(Row::CoolingLoad)->text().toStdString());
        QVERIFY2(r->lblEquipmentLoad->text().contains(
                     t(" кВт · ") + QString::fromStdString(model::formatFixed(btuh, 0)) +
                     t(" BTU/h · ")),
                 qPrintable(r->lblEquipmentLoad->text()));

        // Beside the tables, the chart grows with the window.
        const QSize natural = p.window->naturalSize();
        // Resizing is tried only after the window is made normal, so the sizes below start from
        // its natural size.
        p.window->showNormal(); // it opens maximised
        p.window->resize(natural);
        // Pending layout events are handled before the chart's width is measured.
        QApplication::processEvents();
        const int narrow = r->picLoadChart->width();
        p.window->resize(natural.width() + 300, natural.height());
        // QTRY_VERIFY polls, because the layout may settle after later events. Giving the window
        // 300 more pixels must give the chart more than 100 of them.
        QTRY_VERIFY(r->picLoadChart->width() > narrow + 100);
        // The chart's left edge, mapped into the results view, must lie right of the share column,
        // so the chart sits beside the table and not below it.
        QTRY_VERIFY(r->picLoadChart->mapTo(r, QPoint(0, 0)).x() >
                    r->shareCell(Row::CoolingLoad)->geometry().right());
    }

    // Two hundred people lift the load past every class in the reference database, so the choice
    // label gives the note instead of a size.
    void aLoadAboveTheLargestClassGetsANote() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        p.window->activate(p.views().regime);
        typeAndLeave(p.views().regime->txtPeople, QStringLiteral("200"),
                     p.views().regime->txtRoomHum);
        p.window->activate(r);
        QVERIFY2(r->lblEquipmentChoice->text().startsWith(
                     t("Нагрузка больше наибольшего типоразмера бытовых кондиционеров")),
                 qPrintable(r->lblEquipmentChoice->text()));
    }

    // The chart is built and painted without any GUI program, from a table with only two
    // categories filled.
    void theChartDrawsItsLabelsAndBars() {
        calc::ResultTable table;
        table.loadsHeading() = "Тепл. нагрузка (Вт)";
        table.value(Row::EnclosureTemp) = "100.0";
        table.share(Row::EnclosureTemp) = "25.0";
        table.value(Row::EnclosureSolar) = "300.0";
        table.share(Row::EnclosureSolar) = "75.0";
        const calc::LoadChart chart = calc::categoryChart(table);
        QFont font;
        font.setPixelSize(12);
        // A width of 600 at scale 2 gives an image exactly 1200 pixels wide. Its height must
        // exceed 7 × 2 × 12 = 168 pixels.
        const QImage image = report::renderLoadChart(chart, font, 600, 2);
        QCOMPARE(image.width(), 1200);
        QVERIFY(image.height() > 7 * 2 * 12);
        // Some pixels of the bar colour: the two bars are drawn.
        const QRgb bar = report::ChartColours{}.bar.rgb();
        int barPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                barPixels += image.pixel(x, y) == bar;
        // More than 1000 exact matches are needed to count the bars as drawn.
        QVERIFY(barPixels > 1000);
    }

    // The report is exported as a PDF once per unit system and read back with the poppler tools.
    // The slot is skipped when they are absent.
    void theReportShowsTheChartAndTheSize() {
        const QString pdftotext = pdftotextProgram();
        const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
        if (pdftotext.isEmpty() || pdfimages.isEmpty())
            QSKIP("pdftotext and pdfimages (poppler-utils) are not installed");
        for (std::int16_t units : {0, 1}) {
            // The unit system is given to the program's constructor here, not switched with
            // setUnits.
            GuiProgram p(m_db, units);
            auto* r = p.views().results;
            makeWarm(p);
            p.window->activate(r);
            const QString pdf = tempFolder().path() + QStringLiteral("/chart.pdf");
            // The save dialog of ExportPdf is answered with this path.
            p.dialogs.saveAs = pdf;
            p.window->reports().ExportPdf();
            // Any message shown means the export failed, and the joined messages explain why.
            QVERIFY2(p.messages.shown.isEmpty(),
                     qPrintable(p.messages.shown.join(QLatin1Char('\n'))));
            const std::optional<QString> read = pdfText(pdf);
            QVERIFY(read);
            // simplified() collapses the PDF's line breaks and runs of spaces, so the single-line
            // label texts can be found in it.
            const QString shown = read->simplified();
            QVERIFY2(shown.contains(t("Подбор кондиционера")), qPrintable(shown));
            QVERIFY(shown.contains(r->lblEquipmentLoad->text()));
            QVERIFY(shown.contains(r->lblEquipmentChoice->text().simplified()));
            QProcess images;
            // pdfimages -list prints a table with one row per embedded image.
            images.start(pdfimages, {QStringLiteral("-list"), pdf});
            QVERIFY(images.waitForFinished(30000));
            // A header line, a rule, then one line for the chart.
            QCOMPARE(QString::fromUtf8(images.readAllStandardOutput())
                         .trimmed()
                         .count(QLatin1Char('\n')),
                     2);
        }
    }
};

// QTEST_MAIN provides main(). The moc include is needed because Q_OBJECT classes are declared in
// this .cpp.
QTEST_MAIN(LoadChartTest)
#include "load_chart_test.moc"
