// The inputs of the views change only by the user's intent, and say so when
// they keep something other than what was typed: the mouse wheel over an
// input without the focus scrolls the view.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "views/regime_view.h"
#include "views/structure_view.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

using namespace brumalo;

namespace {

QScrollArea* scrollAreaOf(QWidget* view) {
    return qobject_cast<QScrollArea*>(view->parentWidget()->parentWidget());
}

// One notch of the wheel turned towards the user over the middle of `w`, as
// the window system delivers it: spontaneous, so that the application offers
// it to the parents of a widget that leaves it (as QTest sends mouse clicks).
void wheelDown(QWidget* w) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(w, &event);
}

} // namespace

class InputsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;

private slots:
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    // Over an unfocused list or number field the wheel scrolls the view and
    // changes nothing; over the focused list it steps to the next entry.
    void theWheelChangesOnlyTheFocusedInput() {
        GuiProgram p(m_db);
        auto* s = p.views().structure;
        p.window->resize(800, 360);
        p.window->activate(s);
        QScrollBar* bar = scrollAreaOf(s)->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        const model::ProjectRecord before = p.state.Record;
        for (QWidget* input :
             {static_cast<QWidget*>(s->cboWallOrient), static_cast<QWidget*>(s->txtWallHeight)}) {
            bar->setValue(0);
            QVERIFY(!input->hasFocus());
            const QString shown = input == s->cboWallOrient ? s->cboWallOrient->currentText()
                                                            : s->txtWallHeight->text();
            wheelDown(input);
            QVERIFY2(bar->value() > 0, qPrintable(input->objectName()));
            QCOMPARE(input == s->cboWallOrient ? s->cboWallOrient->currentText()
                                               : s->txtWallHeight->text(),
                     shown);
            QVERIFY(p.state.Record == before);
            QVERIFY(!p.state.IsDirty);
        }
        // Lists take the focus by a click or Tab, never by the wheel.
        QCOMPARE(s->cboWallOrient->focusPolicy(), Qt::StrongFocus);
        focusField(s->cboWallOrient);
        const int position = s->cboWallOrient->currentIndex();
        bar->setValue(0);
        wheelDown(s->cboWallOrient);
        QCOMPARE(s->cboWallOrient->currentIndex(), position + 1);
        QCOMPARE(p.state.Record.WallOrient, position + 1);
        QCOMPARE(bar->value(), 0);
        QVERIFY(p.state.IsDirty);
    }
};

QTEST_MAIN(InputsTest)
#include "inputs_test.moc"
