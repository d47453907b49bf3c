// The results view, its print record and the report commands.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/text.h"
#include "project/print_record.h"
#include "project/report_data.h"
#include "report/report_template.h"
#include "shell/report_printer.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/results_view.h"
#include "views/structure_view.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>

using namespace brumalo;
using calc::Row;

namespace {

// A warm, dark south wall so that the results are not all zero.
void makeWarm(GuiProgram& p) {
    // Only the structure view's lists are set here. Callers must activate the results view
    // afterwards for the change to be calculated.
    auto* s = p.views().structure;
    s->cboWallOrient->setCurrentIndex(2);
    s->cboIntPos[1]->setCurrentIndex(3);
}

} // namespace

// Each slot builds its own GuiProgram on the shared reference database, so no state carries over
// between slots.
class ResultsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;

private slots:
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    // A fresh project must start without any message and show 0.0 for wall 1.
    void activationRecalculates() {
        GuiProgram p(m_db);
        QVERIFY(p.messages.shown.isEmpty());
        auto* r = p.views().results;
        p.window->activate(r);
        QCOMPARE(r->valueCell(Row::Wall1)->text(), t("0.0"));
        // The structure view is activated before the change, so activating the results view again
        // is what brings the new figures.
        p.window->activate(p.views().structure);
        makeWarm(p);
        p.window->activate(r);
        QVERIFY(r->valueCell(Row::Wall1)->text() != t("0.0"));
        // With nonzero figures, the total row's share reads exactly "100".
        QCOMPARE(r->shareCell(Row::Total)->text(), t("100"));
        QCOMPARE(r->lblGain->text(), t("Теплоприток (Вт)"));
        QCOMPARE(r->lblRL->text(), t("Тепл. нагрузка (Вт)"));
        // A rectangular room: walls 5 and 6 have no row.
        QCOMPARE(r->valueCell(Row::Wall0)->text(), QString());
        QCOMPARE(r->shareCell(Row::Wall0)->text(), QString());
    }

    void aFailedCalculationWarnsAndTheViewGoesOn() {
        GuiProgram p(m_db);
        // The record is written directly, past the views' limits. Activating the results view must
        // then show exactly one calculation-error message, and the program keeps running.
        p.state.Record.RoomTemp = -200; // as only a foreign file can hold
        p.window->activate(p.views().results);
        QCOMPARE(p.messages.shown.size(), 1);
        QVERIFY(p.messages.shown[0].startsWith(t("Ошибка расчёта")));
        // With a valid temperature restored, leaving and activating the results view again must
        // add no further message.
        p.state.Record.RoomTemp = 25;
        p.window->activate(p.views().structure);
        p.window->activate(p.views().results);
        QCOMPARE(p.messages.shown.size(), 1);
    }

    // Each click first activates the results view. It must then open the view that holds the row's
    // input and focus a field that depends on the current inputs.
    void captionsLeadToTheirInputs() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        auto* s = p.views().structure;
        auto* g = p.views().regime;
        auto* f = p.views().fenestration;
        // Focus only counts in an active window, so the main window is made active before the
        // clicks.
        QApplication::setActiveWindow(p.window.get());
        auto click = [&](Row row) {
            p.window->activate(r);
            QTest::mouseClick(r->caption(row), Qt::LeftButton);
        };
        click(Row::Wall0); // rectangular: the plan list
        QVERIFY(isActive(p, s));
        QTRY_COMPARE(QApplication::focusWidget(), s->cboRoomLayout);
        // With no insulation chosen, wall 2 leads to its name list. Once index 1 is chosen, the
        // same caption leads to the count field.
        click(Row::Wall2);
        QTRY_COMPARE(QApplication::focusWidget(), s->cboIsolName[2]);
        s->cboIsolName[2]->setCurrentIndex(1);
        click(Row::Wall2);
        QTRY_COMPARE(QApplication::focusWidget(), s->txtIsolCount[2]);
        // With layout index 1, the Wall0 row belongs to a real wall and leads to its insulation
        // list, not to the plan list.
        s->cboRoomLayout->setCurrentIndex(1);
        click(Row::Wall0);
        QTRY_COMPARE(QApplication::focusWidget(), s->cboIsolName[0]);
        // Apertures follow the same rule: first the name list, and after a choice the count field.
        click(Row::Aperture3);
        QVERIFY(isActive(p, f));
        QTRY_COMPARE(QApplication::focusWidget(), f->cboFenName[3]);
        f->cboFenName[3]->setCurrentIndex(1);
        click(Row::Aperture3);
        QTRY_COMPARE(QApplication::focusWidget(), f->txtFenNumber[3]);
        click(Row::Ventilation);
        QTRY_COMPARE(QApplication::focusWidget(), g->txtVentRate);
        click(Row::People);
        QTRY_COMPARE(QApplication::focusWidget(), g->txtPeople);
        click(Row::Service);
        QTRY_COMPARE(QApplication::focusWidget(), g->chkMiscDet);
        // Once the box is unchecked, the People caption leads to the miscellaneous-gains field
        // instead of the people count.
        g->chkMiscDet->setCheckState(Qt::Unchecked); // percentage mode
        click(Row::People);
        QTRY_COMPARE(QApplication::focusWidget(), g->txtMiscGains);
        click(Row::Margin);
        QTRY_COMPARE(QApplication::focusWidget(), g->txtSafety);
        // A caption that leads to an input shows a different cursor from a category caption that
        // does not.
        QVERIFY(r->caption(Row::Wall1)->cursor().shape() != r->caption(Row::Air)->cursor().shape());
    }

    // Pressing a category caption puts the caption and its source rows in bold. Releasing it
    // clears them again.
    void holdingACategoryCaptionHighlightsItsSources() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        p.window->activate(r);
        QTest::mousePress(r->caption(Row::Air), Qt::LeftButton);
        for (Row row : {Row::Air, Row::Ventilation, Row::Infiltration})
            QVERIFY(r->caption(row)->font().bold());
        QVERIFY(!r->caption(Row::People)->font().bold());
        QTest::mouseRelease(r->caption(Row::Air), Qt::LeftButton);
        for (Row row : {Row::Air, Row::Ventilation, Row::Infiltration})
            QVERIFY(!r->caption(row)->font().bold());
        // The solar enclosure category highlights wall rows and the temperature enclosure row
        // together.
        QTest::mousePress(r->caption(Row::EnclosureSolar), Qt::LeftButton);
        QVERIFY(r->caption(Row::Wall0)->font().bold() &&
                r->caption(Row::EnclosureTemp)->font().bold());
        QTest::mouseRelease(r->caption(Row::EnclosureSolar), Qt::LeftButton);
        QVERIFY(!r->caption(Row::Floor)->font().bold());
        // A category caption only highlights; it never switches to another view.
        QVERIFY(isActive(p, r)); // no drill-down from a category caption
    }

    // Typing must mark the project dirty and store the note unchanged. The record may pad it, so
    // the check trims on the right.
    void notesAreStoredAsTypedAndLimited() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        p.window->activate(r);
        focusField(r->txtCustomerInfo);
        typeText(r->txtCustomerInfo, t("ООО «Север»"));
        QVERIFY(p.state.IsDirty);
        QCOMPARE(std::string(model::trimRight(p.state.Record.CustomerInfo)),
                 std::string("ООО «Север»"));
        // 300 characters are cut to 255, both in the widget and in the record.
        r->txtProjectInfo->setPlainText(QString(300, QLatin1Char('x')));
        QCOMPARE(r->txtProjectInfo->toPlainText().size(), 255);
        QCOMPARE(p.state.Record.ProjectInfo, std::string(255, 'x'));
        // The refresh shows the note without its padding.
        p.state.IsDirty = false;
        p.window->setUnits(0);
        QCOMPARE(r->txtCustomerInfo->toPlainText(), t("ООО «Север»"));
    }

    // Characters the project file cannot hold are told as they are typed,
    // with what the file holds instead; a note without them tells nothing.
    void notesTellWhatTheFileCannotHold() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        p.window->activate(r);
        // The test expects every character in this first note to fit the file, so neither a status
        // message nor a tooltip appears.
        r->txtCustomerInfo->setPlainText(t("ООО «Север», №5 — €"));
        QVERIFY(p.window->statusBar()->currentMessage().isEmpty());
        QVERIFY(r->txtCustomerInfo->toolTip().isEmpty());
        for (auto* note : {r->txtCustomerInfo, r->txtProjectInfo}) {
            // Each character that cannot be held is listed once, in order of first appearance. ×
            // appears twice here but is named only once, before ≤ and 😀.
            note->setPlainText(t("Офис 3×4 м, t ≤ 24 °C 😀 ×"));
            const QString told = p.window->statusBar()->currentMessage();
            QVERIFY2(told.contains(t("«×», «≤», «😀»")), qPrintable(told));
            QVERIFY(told.contains(t("как «?»")));
            // The tooltip repeats the status message, so the warning stays visible after the
            // status bar changes.
            QCOMPARE(note->toolTip(), told);
        }
        // Saved and read back, exactly these came back as '?'.
        QCOMPARE(std::string(model::trimRight(
                     model::fromCp1251(model::toCp1251(p.state.Record.ProjectInfo)))),
                 std::string("Офис 3?4 м, t ? 24 °C ? ?"));
        // A note with only characters the file can hold clears the tooltip again.
        r->txtProjectInfo->setPlainText(t("Офис 3x4"));
        QVERIFY(r->txtProjectInfo->toolTip().isEmpty());
    }

    // A program folder with the template and the print database is made in the temporary folder.
    // The runs of the report are recorded in p.recording.
    void printWritesTheShownTextsAndNotesFirst() {
        GuiProgram p(m_db, 0, makeProgramFolder(tempFolder().path()), true);
        auto* r = p.views().results;
        makeWarm(p);
        p.window->activate(r);
        r->txtCustomerInfo->setPlainText(t("Заказчик <важный> & Co"));
        // Printing writes the print record and starts one run, aimed at the printer, with the
        // template file from the program folder.
        p.window->reports().PrintReport();
        QCOMPARE(p.recording.runs, 1);
        QCOMPARE(p.recording.destination, services::ReportDestination::Printer);
        QVERIFY(QDir::fromNativeSeparators(p.recording.reportFile)
                    .endsWith(QStringLiteral("/brumaloprnr.rpt")));
        // The print record holds texts by position. Here 0 is wall 1's value, 42 the total, 60 the
        // gain heading and 62 the customer note, kept with its raw < and &.
        const auto texts =
            project::readPrintRecord(tempFolder().path().toStdString() + "/brumaloprnr.mdb");
        QCOMPARE(QString::fromStdString(texts[0]), r->valueCell(Row::Wall1)->text());
        QCOMPARE(QString::fromStdString(texts[42]), r->valueCell(Row::Total)->text());
        QCOMPARE(texts[60], std::string("Теплоприток (Вт)"));
        QCOMPARE(texts[62], std::string("Заказчик <важный> & Co"));
        QVERIFY(p.messages.shown.isEmpty());

        // Preview asks for printer setup, which Print did not, and adds a second run aimed at the
        // preview.
        p.window->reports().PreviewReport();
        QCOMPARE(p.dialogs.printerSetups, 1);
        QCOMPARE(p.recording.destination, services::ReportDestination::Preview);
        QCOMPARE(p.recording.runs, 2);
    }

    // The print record and the report's data must come from one ReportData, checked through the
    // table, the notes, the file name and the equipment texts.
    void theReportAndThePrintRecordComeFromOneValue() {
        GuiProgram p(m_db, 0, makeProgramFolder(tempFolder().path()), true);
        auto* r = p.views().results;
        makeWarm(p);
        p.window->activate(r);
        r->txtProjectInfo->setPlainText(t("Кабинет 214   ")); // shown as the record keeps it
        p.window->reports().PrintReport();
        QVERIFY(p.recording.data);
        const project::ReportData& data = *p.recording.data;
        QVERIFY(data.table == p.results);
        // The trailing spaces typed into the field do not reach the report data.
        QCOMPARE(data.projectInfo, std::string("Кабинет 214"));
        QCOMPARE(data.fileName, p.state.CurrentFileName);
        // Equipment data is always present, while the trace appears only once the trace box is
        // checked.
        QVERIFY(data.equipment && !data.trace);
        QCOMPARE(data.equipment->loadText(), r->lblEquipmentLoad->text().toStdString());
        QVERIFY(project::readPrintRecord(tempFolder().path().toStdString() + "/brumaloprnr.mdb") ==
                project::totalsTexts(data));

        r->chkTraceReport->setChecked(true);
        p.window->reports().PrintReport();
        // Printing again after the box is checked must add the trace. Its shown value for wall 1
        // must match the results table.
        QVERIFY(p.recording.data->trace);
        QCOMPARE(p.recording.data->trace->of(Row::Wall1).shown, p.results.value(Row::Wall1));
    }

    // The typed 45 is stored at once. The print command must finish the edit, which clamps the
    // value to 40 and formats it with its unit, before the calculation.
    void aMenuCommandFinishesTheFieldBeingEdited() {
        GuiProgram p(m_db, 0, makeProgramFolder(tempFolder().path()), true);
        auto* g = p.views().regime;
        p.window->activate(g);
        focusField(g->txtRoomTemp);
        typeText(g->txtRoomTemp, t("45"));
        QCOMPARE(p.state.Record.RoomTemp, 45);
        p.window->actions().print->trigger();
        QCOMPARE(p.state.Record.RoomTemp, 40); // clamped before the calculation
        QCOMPARE(g->txtRoomTemp->text(), t("40 °C"));
        // Focus returns to the field being edited after the command.
        QTRY_VERIFY(g->txtRoomTemp->hasFocus());
        QCOMPARE(p.recording.runs, 1);
    }

    // The sentinel text in the total would be overwritten by any recalculation. If it survives the
    // cancel, nothing was recalculated, and the print record is unchanged and no run started.
    void aCancelledPrinterSetupTouchesNothing() {
        GuiProgram p(m_db, 0, makeProgramFolder(tempFolder().path()), true);
        const std::string printDb = tempFolder().path().toStdString() + "/brumaloprnr.mdb";
        const auto before = project::readPrintRecord(printDb);
        p.results.value(Row::Total) = "sentinel";
        p.dialogs.acceptPrinterSetup = false;
        p.window->reports().PreviewReport();
        QCOMPARE(p.results.value(Row::Total), std::string("sentinel"));
        QVERIFY(project::readPrintRecord(printDb) == before);
        QCOMPARE(p.recording.runs, 0);
        QVERIFY(p.messages.shown.isEmpty());
    }

    // Without recording, the report goes to p.printer, aimed at a PDF file in the program folder.
    // With the template deleted, printing must warn once, naming the template.
    void aMissingTemplateGivesOneWarning() {
        GuiProgram p(m_db);
        const QString folder = QString::fromStdString(p.state.AppPath);
        QFile::remove(folder + QStringLiteral("/brumaloprnr.rpt"));
        p.printer.setOutputFileName(folder + QStringLiteral("/printed.pdf"));
        makeWarm(p);
        // The dirty flag is cleared and the record copied, so the slot can show that a failed
        // print changes neither.
        p.state.IsDirty = false;
        const model::ProjectRecord before = p.state.Record;
        p.window->reports().PrintReport();
        QCOMPARE(p.messages.shown.size(), 1);
        QVERIFY(p.messages.shown[0].contains(QStringLiteral("brumaloprnr.rpt")));
        QVERIFY(!p.state.IsDirty);
        QVERIFY(p.state.Record == before);
    }

    // An empty program folder has no print database. The constructor warns once, and the results
    // view still calculates and shows 0.0.
    void aMissingPrintDatabaseWarnsOnceAndTheViewWorks() {
        QTemporaryDir empty;
        GuiProgram p(m_db, 0, empty.path().toStdString());
        QCOMPARE(p.messages.shown.size(), 1);
        QVERIFY(p.messages.shown[0].contains(QStringLiteral("brumaloprnr.mdb")));
        QVERIFY(!p.views().results->printRecordConnected());
        p.window->activate(p.views().results);
        QCOMPARE(p.views().results->valueCell(Row::Total)->text(), t("0.0"));
        // Printing without the database adds exactly one more warning.
        p.window->reports().PrintReport();
        QCOMPARE(p.messages.shown.size(), 2);
    }

    void theReportAsAPdfHoldsTheFiguresAndTheNotes() {
        const QString pdftotext = pdftotextProgram();
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        GuiProgram p(m_db);
        auto* r = p.views().results;
        makeWarm(p);
        p.window->activate(r);
        r->txtCustomerInfo->setPlainText(t("ООО «Север» & сыновья"));
        r->txtProjectInfo->setPlainText(t("Кабинет 214"));
        const QString pdf = tempFolder().path() + QStringLiteral("/report.pdf");
        p.dialogs.saveAs = pdf;
        p.window->reports().ExportPdf();
        QVERIFY2(p.messages.shown.isEmpty(), qPrintable(p.messages.shown.join(QLatin1Char('\n'))));
        const std::optional<QString> read = pdfText(pdf, true);
        QVERIFY(read);
        const QString text = *read;
        QVERIFY2(text.contains(t("Расчёт теплопритоков помещения")), qPrintable(text));
        // The figures are searched in the PDF text exactly as the cells show them.
        QVERIFY(text.contains(r->valueCell(Row::Wall1)->text()));
        QVERIFY(text.contains(r->valueCell(Row::Total)->text()));
        QVERIFY(text.contains(t("ООО «Север» & сыновья")));
        QVERIFY(text.contains(t("Кабинет 214")));
        QVERIFY(text.contains(t("Теплоприток (Вт)")));
        QVERIFY(!text.contains(t("Через стены 5 и 6"))); // an empty row is left out

        // Saved in a folder: the header names the file alone, and the PDF's
        // title is the report's.
        const QString folder = tempFolder().path() + QStringLiteral("/этаж 3");
        QVERIFY(QDir().mkpath(folder));
        // Only the file name is set. The next export reuses the saveAs path, so the same PDF is
        // overwritten.
        p.state.CurrentFileName = (folder + QStringLiteral("/кабинет 214.rcf")).toStdString();
        p.window->reports().ExportPdf();
        QVERIFY2(p.messages.shown.isEmpty(), qPrintable(p.messages.shown.join(QLatin1Char('\n'))));
        const std::optional<QString> saved = pdfText(pdf);
        QVERIFY(saved);
        QVERIFY2(saved->contains(t("файл проекта: кабинет 214.rcf")), qPrintable(*saved));
        QVERIFY(!saved->contains(t("этаж 3")));
        // pdfinfo is optional. Without it, the title in the metadata is not checked.
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (!pdfinfo.isEmpty()) {
            QProcess info;
            info.start(pdfinfo, {pdf});
            QVERIFY(info.waitForFinished(30000));
            const QString meta = QString::fromUtf8(info.readAllStandardOutput());
            QVERIFY2(meta.contains(t("Расчёт теплопритоков помещения: кабинет 214.rcf")),
                     qPrintable(meta));
        }

        // A path in a folder that does not exist must fail with exactly one message.
        p.dialogs.saveAs = QStringLiteral("/nonexistent/folder/report.pdf");
        p.window->reports().ExportPdf();
        QCOMPARE(p.messages.shown.size(), 1);
    }

    // The climate of the report names what the chosen city's figures rest
    // on; a database whose rows name none says so.
    void theReportStatesTheBasisOfTheClimate() {
        // The same city is looked up in two databases: one with a basis column filled for it, and
        // the shared one without such a column.
        if (pdftotextProgram().isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        const std::string withBasis = makeReferenceDatabase(dir);
        {
            // The database object is scoped so that it is closed before any GuiProgram opens the
            // file.
            SQLite::Database db(withBasis, SQLite::OPEN_READWRITE);
            db.exec("ALTER TABLE city ADD COLUMN basis TEXT");
            db.exec("UPDATE city SET basis = 'ashrae2013' WHERE name = 'Северный'");
        }
        // The cases hold references to withBasis and m_db, which both outlive the loop.
        const struct {
            const std::string& db;
            const char* basis;
        } cases[] = {{withBasis, "ASHRAE 2013, 1 %"}, {m_db, "не указано"}};
        for (const auto& c : cases) {
            GuiProgram p(c.db);
            auto* g = p.views().regime;
            // The city is chosen by its name, so the check does not depend on its position in the
            // list.
            g->cboCityName->setCurrentIndex(g->cboCityName->findText(t("Северный")));
            p.window->activate(p.views().results);
            const QString pdf = dir.path() + QStringLiteral("/climate.pdf");
            p.dialogs.saveAs = pdf;
            p.window->reports().ExportPdf();
            QVERIFY2(p.messages.shown.isEmpty(),
                     qPrintable(p.messages.shown.join(QLatin1Char('\n'))));
            const std::optional<QString> text = pdfText(pdf);
            QVERIFY(text);
            QVERIFY2(text->contains(t("Основание климатических данных")), qPrintable(*text));
            QVERIFY2(text->contains(t(c.basis)), qPrintable(*text));
        }
    }

    // The names are replaced with their HTML-escaped values, and a line break becomes <br>. A
    // section is kept only when its value is not empty, and a name with no value gives nothing.
    void fillingTheTemplateEscapesAndKeepsSections() {
        const std::map<QString, QString> values = {
            {QStringLiteral("a"), QStringLiteral("<b>&x")},
            {QStringLiteral("empty"), QString()},
            {QStringLiteral("multi"), QStringLiteral("1\n2")}};
        QCOMPARE(report::fillReportTemplate(
                     QStringLiteral(
                         "[{{a}}]{{#empty}}gone{{/empty}}{{#a}}kept{{/a}}{{multi}}{{unknown}}"),
                     values),
                 QStringLiteral("[&lt;b&gt;&amp;x]kept1<br>2"));
    }
};

QTEST_MAIN(ResultsTest)
#include "results_test.moc"
