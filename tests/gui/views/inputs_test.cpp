// The inputs of the views change only by the user's intent, and say so when
// they keep something other than what was typed: the mouse wheel over an
// input without the focus scrolls the view; what a field said about its
// value, and its red frame, last until the field is corrected.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "views/refresh.h"
#include "views/regime_view.h"
#include "views/structure_view.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWheelEvent>

using namespace brumalo;
using views::NumericField;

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

// The colour the field is drawn with at the middle of its left edge.
QColor frameColour(QWidget* field) {
    return field->grab().toImage().pixelColor(1, field->height() / 2);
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
        p.window->showNormal(); // opened maximised
        p.window->resize(800, 360);
        p.window->activate(s);
        QScrollBar* bar = scrollAreaOf(s)->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        const model::ProjectRecord before = p.state.Record;
        // The focus elsewhere (with a real window system the view's first
        // list may hold it once the window is active).
        focusField(s->cboRoomLayout);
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

    // What a field said about its value (a clamp, a rounded fraction, a text
    // read in part) stays in the status bar, and the field wears a red frame,
    // until the user corrects the field; passing through it changes neither,
    // and correcting one field leaves another field's message.
    void aFieldsMessageAndMarkLastUntilItIsCorrected() {
        GuiProgram p(m_db);
        auto* r = p.views().regime;
        p.window->activate(r);
        QStatusBar* status = p.window->statusBar();
        const auto says = [status](const char* part) {
            return status->currentMessage().contains(t(part));
        };
        const struct {
            NumericField* field;
            const char* typed;
            const char* said;
            const char* corrected;
        } cases[] = {
            {r->txtRoomTemp, "45", "записано 40 °C", "30"},
            {r->txtVentRate, "2,5", "2,5 обмен/час: поле хранит целые, записано 3 обмен/час", "2"},
        };
        for (const auto& c : cases) {
            typeAndLeave(c.field, t(c.typed), r->cboCityName);
            QVERIFY2(says(c.said), qPrintable(status->currentMessage()));
            QVERIFY(c.field->marked());
            QCOMPARE(frameColour(c.field), QColor(Qt::red));
            QCOMPARE(c.field->toolTip(), status->currentMessage());
            focusField(c.field);
            focusField(r->cboCityName);
            QVERIFY(says(c.said) && c.field->marked());
            focusField(c.field);
            typeText(c.field, t(c.corrected));
            QCOMPARE(status->currentMessage(), QString());
            QVERIFY(!c.field->marked());
            QVERIFY(frameColour(c.field) != QColor(Qt::red));
            QVERIFY(c.field->toolTip().isEmpty());
            focusField(r->cboCityName);
            QCOMPARE(status->currentMessage(), QString());
            QVERIFY(!c.field->marked());
        }
        // A text read in part is marked while it stands.
        focusField(r->txtSafety);
        typeText(r->txtSafety, t("24x"));
        QVERIFY(says("«24x»") && r->txtSafety->marked());
        QTest::keyClick(r->txtSafety, Qt::Key_Backspace);
        QCOMPARE(status->currentMessage(), QString());
        QVERIFY(!r->txtSafety->marked());
        // Correcting a field takes back only its own message.
        typeAndLeave(r->txtRoomTemp, t("45"), r->cboCityName);
        typeAndLeave(r->txtRoomHum, t("150"), r->cboCityName);
        QVERIFY(says("записано 100 %"));
        typeAndLeave(r->txtRoomTemp, t("20"), r->cboCityName);
        QVERIFY(!r->txtRoomTemp->marked());
        QVERIFY(says("записано 100 %") && r->txtRoomHum->marked());
        // Shown again with the value kept (the unit switch), the field stays
        // marked; shown with another value (another project), it is not.
        views::RefreshAllViews(p.ctx, p.views());
        QVERIFY(r->txtRoomHum->marked());
        p.state.Record.RoomHum = 50;
        views::RefreshAllViews(p.ctx, p.views());
        QVERIFY(!r->txtRoomHum->marked());
    }
};

QTEST_MAIN(InputsTest)
#include "inputs_test.moc"
