// Undo and Redo in the main window: every edit of the project through the
// views is one step named after its field, undone into the record, its view
// and the results; the caption's mark follows the saved state; a summary in
// front has its own history.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/field_captions.h"
#include "model/record_edits.h"
#include "shell/file_commands.h"
#include "shell/summary_window.h"
#include "summary_fixture.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/results_view.h"
#include "views/structure_view.h"
#include "views/summary_model.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <functional>

using namespace brumalo;

namespace {

// Returns the main window's Undo action; its enabled state and its text, which carries the name of
// the step to undo, are what the tests check.
QAction* undoAction(GuiProgram& p) {
    return p.window->actions().undo;
}
QAction* redoAction(GuiProgram& p) {
    return p.window->actions().redo;
}

// True when the main window's caption ends with '*'; the tests compare this mark with the saved
// state as well as reading IsDirty.
bool marked(GuiProgram& p) {
    return p.window->windowTitle().endsWith(QLatin1Char('*'));
}

} // namespace

class UndoTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of the reference database built once in m_dir; every GuiProgram opens it, and m_dir, as
    // a member, lives as long as the tests.
    std::string m_db;

private slots:
    // Runs once before the other slots, so all tests share one database.
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    void typingIsOneStepUndoneIntoTheFieldItsViewAndTheResults() {
        GuiProgram p(m_db);
        auto* regime = p.views().regime;
        QVERIFY(!undoAction(p)->isEnabled());
        QCOMPARE(undoAction(p)->text(), t("&Отменить"));
        QVERIFY(!marked(p));
        const std::int32_t was = p.state.Record.People;
        const QString wasText = regime->txtPeople->text();
        // The watts before the edit, kept so that after Undo the test can prove the results were
        // computed again for the old value, not only the field restored.
        const auto wasFigures = p.run.figures.watts;

        p.window->activate(regime);
        // Types "3" into the people field, then moves focus to the humidity field.
        typeAndLeave(regime->txtPeople, QStringLiteral("3"), regime->txtRoomHum);
        QCOMPARE(p.state.Record.People, 3);
        QVERIFY(marked(p));
        QCOMPARE(undoAction(p)->text(), t("&Отменить: Число одновременно присутствующих людей"));
        // The new value must give other watts than before; otherwise the equality checked after
        // Undo would prove nothing.
        QVERIFY(!views::calculate(p.ctx, p.views()));
        QVERIFY(p.run.figures.watts != wasFigures);
        QVERIFY(!redoAction(p)->isEnabled());

        // Undo from another view: the value, its text, its view in front with
        // the field focused, the results of the old value, and no mark.
        p.window->activate(p.views().structure);
        // Undo runs while the structure view is in front, so the step must find its way back to
        // the regime view's field by itself.
        undoAction(p)->trigger();
        QCOMPARE(p.state.Record.People, was);
        QCOMPARE(regime->txtPeople->text(), wasText);
        QVERIFY(isActive(p, regime));
        // Focus may arrive only after events are processed, so the check is retried until it holds
        // or times out.
        QTRY_VERIFY(regime->txtPeople->hasFocus());
        QVERIFY(p.run.figures.watts == wasFigures);
        // Undoing the only step returns to the state the program started in, so nothing is left to
        // save.
        QVERIFY(!p.state.IsDirty);
        QVERIFY(!marked(p));
        QCOMPARE(redoAction(p)->text(), t("&Повторить: Число одновременно присутствующих людей"));

        redoAction(p)->trigger();
        QCOMPARE(p.state.Record.People, 3);
        QCOMPARE(regime->txtPeople->text(), QStringLiteral("3"));
        QVERIFY(p.state.IsDirty);
        QVERIFY(marked(p));
    }

    // Every kind of control, in both unit systems: each edit one step, all
    // undone back to the record byte for byte and to the same figures, and
    // redone to the edited ones.
    void everyKindOfEditIsUndoneAndRedoneByteForByte_data() {
        // Each row runs the whole test once: units 0 and then units 1.
        QTest::addColumn<int>("units");
        QTest::newRow("international") << 0;
        QTest::newRow("American") << 1;
    }
    void everyKindOfEditIsUndoneAndRedoneByteForByte() {
        QFETCH(int, units);
        GuiProgram p(m_db, static_cast<std::int16_t>(units));
        auto& v = p.views();
        // Chooses the text typed into each length field, since the same digits would stand for a
        // different length in the other unit system.
        const bool us = units == 1;
        // Pairs a name, used as the QVERIFY2 failure message, with an action that makes exactly
        // one edit.
        struct Edit {
            const char* what;
            std::function<void()> make;
        } const edits[] = {
            {"a number",
             [&] {
                 typeAndLeave(v.structure->txtWallHeight,
                              us ? QStringLiteral("130") : QStringLiteral("3500"),
                              v.structure->txtWallLength[1]);
             }},
            {"a length and its copy",
             [&] {
                 typeAndLeave(v.structure->txtWallLength[1],
                              us ? QStringLiteral("300") : QStringLiteral("8000"),
                              v.structure->txtWallLength[2]);
             }},
            {"the plan", [&] { v.structure->cboRoomLayout->setCurrentIndex(1); }},
            {"a list", [&] { v.structure->cboIntPos[1]->setCurrentIndex(2); }},
            {"an insulation", [&] { v.structure->cboIsolName[1]->setCurrentIndex(1); }},
            {"a glazing", [&] { v.fenestration->cboFenName[1]->setCurrentIndex(1); }},
            {"an aperture",
             [&] {
                 typeAndLeave(v.fenestration->txtApertHeight[1],
                              us ? QStringLiteral("60") : QStringLiteral("1500"),
                              v.fenestration->txtApertWidth[1]);
             }},
            {"a check box", [&] { v.regime->chkSanNorm->click(); }},
            {"a city", [&] { v.regime->cboCityName->setCurrentIndex(1); }},
            {"a note",
             [&] {
                 focusField(v.results->txtProjectInfo);
                 typeText(v.results->txtProjectInfo, t("Корпус 2"));
                 focusField(v.results->txtCustomerInfo);
             }},
        };
        // Runs the calculation, ignores its return value and returns the watts, so only the
        // figures are compared.
        auto figures = [&] {
            (void)views::calculate(p.ctx, p.views());
            return p.run.figures.watts;
        };
        // The record as bytes: comparing these catches any field that Undo leaves different, not
        // only the field that was edited.
        const model::DocumentBytes before = model::undoBytesOf(p.state.Record);
        const auto figuresBefore = figures();
        // The view brought to the front before each edit, one entry per entry of edits and in the
        // same order; k walks both, so a new edit needs a view added here too.
        QWidget* const order[] = {v.structure, v.structure,    v.structure,    v.structure,
                                  v.structure, v.fenestration, v.fenestration, v.regime,
                                  v.regime,    v.results};
        int k = 0;
        for (const Edit& e : edits) {
            p.window->activate(order[k++]);
            const model::DocumentBytes was = model::undoBytesOf(p.state.Record);
            e.make();
            // Each edit must change the record; otherwise the count of Undo steps below would not
            // match the number of edits.
            QVERIFY2(model::undoBytesOf(p.state.Record) != was, e.what);
            // After each edit a step exists and none is left open, so the next edit starts a step
            // of its own.
            QVERIFY2(p.ctx.edits.canUndo() && !p.ctx.edits.editOpen(), e.what);
        }
        const model::DocumentBytes after = model::undoBytesOf(p.state.Record);
        const auto figuresAfter = figures();
        QVERIFY(figuresAfter != figuresBefore);

        int steps = 0;
        // Undoes until the action turns off, stopping after at most 21 triggers if it never does;
        // the count must equal the 10 edits, one step each.
        while (undoAction(p)->isEnabled() && steps <= 20) {
            undoAction(p)->trigger();
            ++steps;
        }
        QCOMPARE(steps, static_cast<int>(std::size(edits)));
        QVERIFY(model::undoBytesOf(p.state.Record) == before);
        QVERIFY(figures() == figuresBefore);
        // With every step undone the record is back where it started, so it is not marked as
        // changed.
        QVERIFY(!p.state.IsDirty);
        while (redoAction(p)->isEnabled())
            redoAction(p)->trigger();
        QVERIFY(model::undoBytesOf(p.state.Record) == after);
        QVERIFY(figures() == figuresAfter);
        // No message box may appear during any edit, Undo or Redo.
        QVERIFY(p.messages.shown.isEmpty());
    }

    void aListAndALengthWithItsCopyAreOneStepEach() {
        GuiProgram p(m_db);
        auto* s = p.views().structure;
        p.window->activate(s);
        const model::ProjectRecord start = p.state.Record;

        // Switches between 1 and 2, so the index changes, and an edit is recorded, whatever index
        // the field starts with.
        s->cboIntPos[6]->setCurrentIndex(s->cboIntPos[6]->currentIndex() == 1 ? 2 : 1);
        QCOMPARE(undoAction(p)->text(), t("&Отменить: Тип ограждения (пол)"));
        // A rectangular room copies wall 1 onto wall 3: one edit.
        typeAndLeave(s->txtWallLength[1], QStringLiteral("7300"), s->txtWallLength[2]);
        // Wall 3 received the copy of wall 1; the one Undo below must restore both walls.
        QCOMPARE(p.state.Record.WallLength[3], 7300);
        QCOMPARE(undoAction(p)->text(), t("&Отменить: Длина стены 1"));

        undoAction(p)->trigger();
        QCOMPARE(p.state.Record.WallLength[1], start.WallLength[1]);
        QCOMPARE(p.state.Record.WallLength[3], start.WallLength[3]);
        // Focus returns to the field of the step just undone.
        QTRY_VERIFY(s->txtWallLength[1]->hasFocus());
        undoAction(p)->trigger();
        // Two Undos, one per edit, bring the whole record back to its starting value.
        QCOMPARE(p.state.Record, start);
        QTRY_VERIFY(s->cboIntPos[6]->hasFocus());
        QVERIFY(!undoAction(p)->isEnabled());
        QVERIFY(!p.state.IsDirty);
    }

    // The keys reach the window's commands from inside a field, where the
    // field's own undo would take back only its last keys.
    void theKeysUndoWhatIsBeingTypedAsOneStep() {
        // The window is shown so that its key shortcuts are delivered.
        GuiProgram p(m_db);
        p.window->show();
        auto* regime = p.views().regime;
        p.window->activate(regime);
        const std::int32_t was = p.state.Record.People;
        focusField(regime->txtPeople);
        typeText(regime->txtPeople, QStringLiteral("45"));
        // Typing alone, without leaving the field, already changes the record, and this open step
        // can be undone.
        QCOMPARE(p.state.Record.People, 45);
        QVERIFY(undoAction(p)->isEnabled()); // what is being typed can be undone

        // Ctrl+Z inside the field undoes all of "45" at once, not only the last key typed.
        QTest::keyClick(regime->txtPeople, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p.state.Record.People, was);
        QTest::keyClick(regime->txtPeople, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(p.state.Record.People, 45);
        QTest::keyClick(regime->txtPeople, Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z also redoes: after the Undo it brings back 45.
        QTest::keyClick(regime->txtPeople, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(p.state.Record.People, 45);

        // A note typed is one step too, however many letters.
        auto* note = p.views().results->txtCustomerInfo;
        p.window->activate(p.views().results);
        focusField(note);
        typeText(note, t("ООО «Север»"));
        QTest::keyClick(note, Qt::Key_Z, Qt::ControlModifier);
        // A single Ctrl+Z removes every letter of the note.
        QCOMPARE(p.state.Record.CustomerInfo.find("Север"), std::string::npos);
        // The note's Undo takes back only the note's step, not the people edit before it.
        QCOMPARE(p.state.Record.People, 45);
    }

    void theSavedStateIsNotModifiedAndNewEndsTheHistory() {
        GuiProgram p(m_db);
        auto& files = p.window->files();
        auto* regime = p.views().regime;
        p.window->activate(regime);
        typeAndLeave(regime->txtRoomTemp, QStringLiteral("30"), regime->txtRoomHum);
        p.dialogs.saveAs = m_dir.filePath(QStringLiteral("комната.rcf"));
        files.fileSaveAs();
        QVERIFY(!marked(p));
        typeAndLeave(regime->txtRoomHum, QStringLiteral("55"), regime->txtRoomTemp);
        QVERIFY(marked(p));
        // This Undo takes back the humidity edit and lands on the saved record, so the project
        // counts as unchanged.
        undoAction(p)->trigger(); // back to what was saved: nothing to ask
        QVERIFY(!p.state.IsDirty);
        // One more Undo goes past the save, taking back the temperature edit, so the project is
        // changed again.
        undoAction(p)->trigger(); // before the save: changed again
        QVERIFY(p.state.IsDirty);
        QVERIFY(marked(p));
        // Redo returns to the saved state (temperature 30), so New has nothing to ask, as the
        // empty message list confirms, and it clears both histories.
        redoAction(p)->trigger();
        files.fileNew();
        QVERIFY(p.messages.shown.isEmpty());
        QVERIFY(!undoAction(p)->isEnabled());
        QVERIFY(!redoAction(p)->isEnabled());
    }

    void aSummaryInFrontUndoesItsOwnEdits() {
        GuiProgram p(summary_fixture::kDb);
        auto* regime = p.views().regime;
        p.window->activate(regime);
        typeAndLeave(regime->txtRoomTemp, QStringLiteral("30"), regime->txtRoomHum);

        shell::SummaryWindow* s = p.window->newSummary();
        // The summary is now in front, and its history is empty even though the project has a
        // step, so Undo is off.
        QVERIFY(!undoAction(p)->isEnabled()); // the summary has nothing to undo yet
        s->addFiles({QString::fromStdString(summary_fixture::kOffice),
                     QString::fromStdString(summary_fixture::kWarnings)});
        // Adding both files is a single step, named with the count of rooms added.
        QCOMPARE(undoAction(p)->text(), t("&Отменить: Добавить 2 помещения"));
        QVERIFY(s->setFactorText(QStringLiteral("0,8")));
        QCOMPARE(undoAction(p)->text(), t("&Отменить: Коэффициент одновременности"));

        undoAction(p)->trigger();
        // Undoing the factor brings back the text shown before the edit.
        QCOMPARE(s->txtFactor->text(), QStringLiteral("1"));
        undoAction(p)->trigger();
        QCOMPARE(s->document().rooms.size(), std::size_t{0});
        // With no rooms left, the table holds only the totals row.
        QCOMPARE(s->model().rowCount(), 1); // the totals alone
        // Undoing every step returns the new summary to its unchanged state, so the caption loses
        // its mark.
        QVERIFY(!s->isDirty());
        QVERIFY(!s->title().endsWith(QLatin1Char('*')));
        redoAction(p)->trigger();
        QCOMPARE(s->document().rooms.size(), std::size_t{2});
        // Undo and Redo in the summary left the project's record as it was.
        QCOMPARE(p.state.Record.RoomTemp, 30); // the project untouched

        // The project in front again: its own history.
        p.window->activate(regime);
        // With the regime view in front, the actions follow the project's history again, whose
        // last step is the room temperature edit.
        QCOMPARE(undoAction(p)->text(), t("&Отменить: Температура воздуха в помещении"));
        undoAction(p)->trigger();
        QVERIFY(p.state.Record.RoomTemp != 30);
        QCOMPARE(s->document().rooms.size(), std::size_t{2});
    }
};

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
