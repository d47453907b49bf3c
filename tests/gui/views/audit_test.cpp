// The audit of the results view: the trail window, the warnings panel and
// its way to the inputs, and both in the report.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/text.h"
#include "project/run_project.h"
#include "report/report_template.h"
#include "services/report_engine.h"
#include "shell/file_commands.h"
#include "shell/report_printer.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/results_view.h"
#include "views/structure_view.h"
#include "views/trace_window.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTextBrowser>

using namespace brumalo;
using calc::Row;

namespace {

// A dark south wall 1 with a window of the product "Стеклопакет".
void makeWarm(GuiProgram& p) {
    auto* s = p.views().structure;
    s->cboWallOrient->setCurrentIndex(2);
    s->cboIntPos[1]->setCurrentIndex(3);
    p.views().fenestration->cboFenName[1]->setCurrentIndex(1);
}

QString trailText(views::ResultsView* r) {
    return r->trailWindow()->txtTrace->toPlainText();
}

// Texts in list order, so index k here is item k of lstWarnings that the tests click.
QStringList warningTexts(views::ResultsView* r) {
    QStringList out;
    for (int k = 0; k < r->lstWarnings->count(); ++k)
        out << r->lstWarnings->item(k)->text();
    return out;
}

} // namespace

class AuditTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;

private slots:
    // One reference database for the whole case; each test builds its own GuiProgram on it.
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    void aDoubleClickOrTheButtonShowsTheTrailOfARow() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        makeWarm(p);
        p.window->activate(r);
        QVERIFY(!r->trailWindow());
        QTest::mouseDClick(r->valueCell(Row::Aperture1), Qt::LeftButton);
        QVERIFY(r->trailWindow() && r->trailWindow()->isVisible());
        // A double-click on a value cell opens the trail at that cell's row; the results view
        // stays active.
        QCOMPARE(r->trailWindow()->row(), Row::Aperture1);
        QVERIFY(isActive(p, r)); // no drill-down from a value
        const QString text = trailText(r);
        QVERIFY2(text.contains(t("Через проём 1")), qPrintable(text));
        QVERIFY(text.contains(t("Коэффициент пропускания солнечной радиации")));
        // The label and the figure may be separated by a tab or a newline; either way the trail
        // ends on the value shown in the table.
        QVERIFY(text.contains(t("В таблице, Вт\t") + r->valueCell(Row::Aperture1)->text()) ||
                text.contains(t("В таблице, Вт\n") + r->valueCell(Row::Aperture1)->text()));

        // A share cell also opens the trail, and a second double-click moves the already open
        // trail to the new row.
        QTest::mouseDClick(r->shareCell(Row::Margin), Qt::LeftButton);
        QCOMPARE(r->trailWindow()->row(), Row::Margin);
        r->trailWindow()->close();
        QTest::mouseClick(r->cmdTrace, Qt::LeftButton);
        QVERIFY(r->trailWindow()->isVisible());
        QCOMPARE(r->trailWindow()->row(), Row::Margin); // where it was left
        // Every row is listed with the value it shows.
        QCOMPARE(r->trailWindow()->lstRows->count(), calc::kRowCount);
        // lstRows has one item per Row, in the Row enum's order, so a Row cast to int is its item
        // index.
        QCOMPARE(r->trailWindow()->lstRows->item(static_cast<int>(Row::Total))->text(),
                 t("Суммарный: ") + r->valueCell(Row::Total)->text());
    }

    // While the trail is open, every kind of edit in every input view
    // recalculates it: it equals a fresh run of the record as it is now.
    void theOpenTrailFollowsEveryEdit() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        auto* s = p.views().structure;
        auto* f = p.views().fenestration;
        auto* g = p.views().regime;
        p.window->activate(r);
        r->openTrail(Row::Wall1);
        // Each entry is one kind of input and the view it lives in; the number fields are set with
        // setText and the lists by index.
        const struct {
            const char* what;
            QWidget* view;
            std::function<void()> edit;
        } edits[] = {
            {"a number", s, [s] { s->txtWallHeight->setText(t("2500")); }},
            {"a list", s, [s] { s->cboIntPos[2]->setCurrentIndex(3); }},
            {"a picklist", f, [f] { f->cboFenName[2]->setCurrentIndex(1); }},
            {"a number and its copy", s, [s] { s->txtWallLength[1]->setText(t("5000")); }},
            {"a number in the regime", g, [g] { g->txtPeople->setText(t("4")); }},
            {"a check box", g, [g] { g->chkMiscDet->setCheckState(Qt::Unchecked); }},
        };
        // Renders every row of a trace, so two traces are compared as whole trails rather than one
        // row.
        auto traceTexts = [](const calc::Trace& trace) {
            std::vector<std::string> texts;
            for (int k = 0; k < calc::kRowCount; ++k)
                texts.push_back(calc::traceText(trace, static_cast<Row>(k)));
            return texts;
        };
        // Every edit is checked in both unit systems, 0 and 1, each pass starting from a new
        // project set to the same warm setup.
        for (const std::int16_t units : {0, 1}) {
            // Cleared before fileNew because the previous pass left the project edited.
            p.state.IsDirty = false;
            p.window->files().fileNew();
            p.window->setUnits(units);
            makeWarm(p);
            for (const auto& e : edits) {
                const std::vector<std::string> before = traceTexts(r->trace());
                p.window->activate(e.view);
                e.edit();
                QCoreApplication::processEvents(); // the edit's one recalculation
                QVERIFY(isActive(p, e.view));
                calc::Trace fresh;
                // An independent run of the record as it stands now, with its own trace, is the
                // reference the open trail must match.
                const project::ProjectRun run =
                    project::runProject(p.state.Record, p.tables, units, "f", {.trace = &fresh});
                QVERIFY2(!run.failure, e.what);
                const std::vector<std::string> now = traceTexts(fresh);
                QVERIFY2(traceTexts(r->trace()) == now, e.what);
                QVERIFY2(now != before, e.what); // the edit changed the figures
                // The list's Total item shows the same value as the fresh run's table.
                QCOMPARE(r->trailWindow()->lstRows->item(static_cast<int>(Row::Total))->text(),
                         t("Суммарный: ") + views::qs(run.table.value(Row::Total)));
            }
        }
    }

    void theOpenTrailFollowsEachCalculationInBothUnitSystems() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        makeWarm(p);
        p.window->activate(r);
        r->openTrail(Row::Wall1);
        const QString before = r->valueCell(Row::Wall1)->text();
        QVERIFY(trailText(r).contains(before));
        p.window->activate(p.views().structure);
        // A different entry of the same list as makeWarm set, so wall 1's figure changes while the
        // trail stays open.
        p.views().structure->cboIntPos[1]->setCurrentIndex(1); // light: less sun
        p.window->activate(r);
        const QString after = r->valueCell(Row::Wall1)->text();
        QVERIFY(after != before);
        QVERIFY(trailText(r).contains(t("В таблице, Вт")));
        QVERIFY(trailText(r).contains(after));

        // Switching units rewrites the open trail: figures are divided by 0.293 to BTU/h, so 293 W
        // shows as 1000 BTU/h, and areas are given in sq.ft.
        p.window->setUnits(1);
        const QString us = trailText(r);
        QVERIFY2(us.contains(t("В таблице, BTU/h")), qPrintable(us));
        QVERIFY(us.contains(t("÷ 0.293 = ") + r->valueCell(Row::Wall1)->text()));
        QVERIFY(us.contains(t("sq.ft")));
    }

    void eachWarningLeadsToItsInput() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        auto* s = p.views().structure;
        auto* f = p.views().fenestration;
        auto* g = p.views().regime;
        // The window is made active so that QApplication::focusWidget reports where a followed
        // warning put the focus.
        QApplication::setActiveWindow(p.window.get());
        p.window->activate(r);
        // The untitled project is on the default climate: its one warning
        // leads to the city list, and choosing a city takes it away.
        QCOMPARE(warningTexts(r).size(), 1);
        QVERIFY2(warningTexts(r)[0].contains(t("Город не выбран")), qPrintable(warningTexts(r)[0]));
        // The click goes to the list's viewport at the middle of the item's rectangle, where the
        // list takes mouse clicks.
        QTest::mouseClick(r->lstWarnings->viewport(), Qt::LeftButton, {},
                          r->lstWarnings->visualItemRect(r->lstWarnings->item(0)).center());
        QVERIFY(isActive(p, g));
        // QTRY_COMPARE waits, as the focus arrives through the event loop after the view switch.
        QTRY_COMPARE(QApplication::focusWidget(), g->cboCityName);
        g->cboCityName->setCurrentIndex(1); // "Северный"
        p.window->activate(r);
        QCOMPARE(warningTexts(r), QStringList{t("Замечаний нет.")});

        // A window on wall 5 of the rectangular room.
        p.window->activate(f);
        f->cboFenName[2]->setCurrentIndex(1);
        f->cboInstPlace[2]->setCurrentIndex(4);
        // People and no outside air at all.
        g->txtPeople->setText(t("4"));
        // A window on internal wall 1 (every wall starts internal).
        f->cboFenName[1]->setCurrentIndex(1);
        p.window->activate(r);
        const QStringList texts = warningTexts(r);
        // Three warnings, in order: aperture 2 on wall 5, people with no outside air, aperture 1
        // on an internal wall.
        QVERIFY2(texts.size() == 3, qPrintable(texts.join(QLatin1Char('\n'))));
        QVERIFY2(texts[0].contains(t("Проём 2 установлен на месте «Стена 5»")),
                 qPrintable(texts.join('\n')));
        QVERIFY(texts[1].contains(t("4 чел.")));
        QVERIFY(texts[2].contains(t("Стена 1 — внутреннее ограждение, а на ней проём 1")));

        // Clicks warning k from the results view and requires that its view becomes active and its
        // input takes the focus.
        auto follow = [&](int k, QWidget* view, QWidget* input) {
            p.window->activate(r);
            QTest::mouseClick(r->lstWarnings->viewport(), Qt::LeftButton, {},
                              r->lstWarnings->visualItemRect(r->lstWarnings->item(k)).center());
            QVERIFY(isActive(p, view));
            QTRY_COMPARE(QApplication::focusWidget(), input);
        };
        follow(0, f, f->cboInstPlace[2]);
        follow(1, g, g->txtVentRate);
        follow(2, s, s->cboIntPos[1]);

        // Fixing the input takes the warning away.
        p.window->activate(s);
        s->cboIntPos[1]->setCurrentIndex(2);
        p.window->activate(r);
        QCOMPARE(r->warnings().size(), 2u);
    }

    void aDefaultTemperatureBeyondLeadsToItsField() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        auto* s = p.views().structure;
        auto* g = p.views().regime;
        QApplication::setActiveWindow(p.window.get());
        g->cboCityName->setCurrentIndex(1); // a city: no warning of the default climate
        // Every enclosure starts internal at the default temperature beyond:
        // the room's changed, the walls left at it are warned of.
        g->txtRoomTemp->setText(t("22"));
        s->cboIntPos[1]->setCurrentIndex(2); // external
        s->txtIntTemp[3]->setText(t("20"));  // decided
        p.window->activate(r);
        const QStringList texts = warningTexts(r);
        // Wall 1 is made external and wall 3 is given 20 °C, so only walls 2 and 4, the ceiling
        // and the floor stay at the default 25 °C.
        QVERIFY2(texts.size() == 4, qPrintable(texts.join('\n'))); // walls 2, 4, ceiling, floor
        QVERIFY2(texts[0].startsWith(t("Стена 2 — внутреннее ограждение, и «Температура за "
                                       "ограждением» (25 °C) осталась значением по умолчанию")),
                 qPrintable(texts[0]));
        QVERIFY(texts[1].startsWith(t("Стена 4")));
        QTest::mouseClick(r->lstWarnings->viewport(), Qt::LeftButton, {},
                          r->lstWarnings->visualItemRect(r->lstWarnings->item(1)).center());
        QVERIFY(isActive(p, s));
        // Warning 1 is about wall 4 and leads to txtIntTemp[4].
        QTRY_COMPARE(QApplication::focusWidget(), s->txtIntTemp[4]);
    }

    void aNameNotInTheDatabaseLeadsToItsList() {
        GuiProgram p(m_db);
        auto* r = p.views().results;
        auto* g = p.views().regime;
        // The names go straight into the record, past the lists, and RefreshAllViews shows them;
        // neither is in the test database.
        model::setText(p.state.Record.CityName, "Атлантида", model::kCityNameWidth);
        model::setText(p.state.Record.IsolName[2], "Пробка", model::kIsolNameWidth);
        views::RefreshAllViews(p.ctx, p.views());
        QApplication::setActiveWindow(p.window.get());
        p.window->activate(r);
        QCOMPARE(r->warnings().size(), 2u);
        // The insulation warning comes first, the city warning second.
        QCOMPARE(r->warnings()[0].target.control, std::string_view("cboIsolName"));
        QVERIFY(warningTexts(r)[1].contains(t("Города «Атлантида» нет в базе данных")));
        QTest::mouseClick(r->lstWarnings->viewport(), Qt::LeftButton, {},
                          r->lstWarnings->visualItemRect(r->lstWarnings->item(1)).center());
        QVERIFY(isActive(p, g));
        QTRY_COMPARE(QApplication::focusWidget(), g->cboCityName);
        // The file keeps its name; nothing was changed by looking.
        QCOMPARE(std::string(model::trimRight(p.state.Record.CityName)), std::string("Атлантида"));
    }

    void theReportCarriesTheWarningsAndTheTrailWhenAsked() {
        GuiProgram p(m_db, 0, makeProgramFolder(tempFolder().path()), true);
        auto* r = p.views().results;
        makeWarm(p);
        p.views().regime->txtPeople->setText(t("2"));
        p.window->activate(r);
        p.window->reports().PrintReport();
        // p.recording holds the values handed to the report template: plain ones in values, rich
        // ones in richValues.
        QVERIFY(p.recording.values[t("warnings")].contains(t("2 чел.")));
        // The trail goes into the report only while chkTraceReport is checked; unchecked, the
        // trace value is empty.
        QCOMPARE(p.recording.richValues[t("trace")], QString());
        r->chkTraceReport->setChecked(true);
        p.window->reports().PrintReport();
        const QString trail = p.recording.richValues[t("trace")];
        QVERIFY(trail.contains(t("Через стену 1")));
        QVERIFY(trail.contains(t("Коэффициент теплопередачи")));
        QVERIFY(!trail.contains(t("Через стены 5 и 6"))); // a row the room does not have
    }

    void theReportAsAPdfHasTheWarningsAndTheAppendix() {
        const QString pdftotext = pdftotextProgram();
        // pdftotext extracts the text of the exported PDF; without it the test is skipped.
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        for (std::int16_t units : {0, 1}) {
            GuiProgram p(m_db, units);
            auto* r = p.views().results;
            makeWarm(p);
            p.views().regime->txtPeople->setText(t("2"));
            p.window->activate(r);
            r->chkTraceReport->setChecked(true);
            const QString pdf = tempFolder().path() + QStringLiteral("/audit.pdf");
            // The scripted save dialog answers with this path, so ExportPdf writes there without
            // asking anyone.
            p.dialogs.saveAs = pdf;
            p.window->reports().ExportPdf();
            QVERIFY2(p.messages.shown.isEmpty(), qPrintable(p.messages.shown.join('\n')));
            const std::optional<QString> read = pdfText(pdf);
            QVERIFY(read);
            const QString text = *read;
            QVERIFY2(text.contains(t("Предупреждения об исходных данных")), qPrintable(text));
            QVERIFY(text.contains(t("Приложение. Подробный расчёт")));
            QVERIFY(text.contains(t("Коэффициент теплопередачи")));
            // The appendix is written in the current units: BTU/h for units 1, watts for units 0.
            QVERIFY(text.contains(units == 1 ? t("BTU/h") : t("В таблице, Вт")));
        }
    }

    void onlyRichValuesGoIntoTheTemplateUnescaped() {
        // A plain value, even named with "&", stays text: markup typed by the
        // user or read from a file never reaches the report as markup.
        const std::map<QString, QString> plain = {
            {QStringLiteral("t"), QStringLiteral("<b>x</b>")}};
        const std::map<QString, QString> rich = {{QStringLiteral("r"), QStringLiteral("<i>y</i>")}};
        // Traced through the expected string: the section on r shows [<i>y</i>] as r is not empty;
        // {{t}} escapes the plain markup; {{& r }} with spaces gives r unescaped; {{&t}} and
        // {{&none}} give nothing; the section on none shows nothing.
        QCOMPARE(report::fillReportTemplate(
                     QStringLiteral(
                         "{{#r}}[{{&r}}]{{/r}}{{t}}{{& r }}{{&t}}{{&none}}{{#none}}-{{/none}}"),
                     plain, rich),
                 QStringLiteral("[<i>y</i>]&lt;b&gt;x&lt;/b&gt;<i>y</i>"));
    }
};

QTEST_MAIN(AuditTest)
#include "audit_test.moc"
