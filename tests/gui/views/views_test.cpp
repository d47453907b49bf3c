// The input views: typing, focus, panels, the refresh and the unit switch.
#include "calc/calculation.h"
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/project_file.h"
#include "project/show_project.h"
#include "views/fenestration_view.h"
#include "views/refresh.h"
#include "views/regime_view.h"
#include "views/structure_view.h"
#include "views/view_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>

using namespace brumalo;
using model::ProjectRecord;

namespace {

// Shows a record as a loaded project would be shown.
void showRecord(GuiProgram& p, const ProjectRecord& r, const std::string& name = "p.rcf") {
    // The refresh reads everything from the state, so the record and file name must be in place
    // before it runs. The default name makes the project look opened from a file rather than
    // untitled.
    p.state.Record = r;
    p.state.CurrentFileName = name;
    views::RefreshAllViews(p.ctx, p.views());
}

} // namespace

// Each slot builds its own GuiProgram over the one reference database, so no test sees the record,
// caches or dirty flag that another left behind.
class ViewsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Empty until initTestCase fills it. Qt Test runs that slot before every other one, so every
    // test reads a built database.
    std::string m_db;

private slots:
    // Built once for the whole run. The file lives in m_dir, which outlives every slot.
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    void startsWithAResetUntitledProject() {
        GuiProgram p(m_db);
        // The title and an empty message list show that starting up loads no file and raises no
        // box.
        QCOMPARE(p.window->windowTitle(), t("Brumalo 2.0r - Безымянный"));
        QVERIFY(p.messages.shown.isEmpty());
        QVERIFY(!p.state.IsDirty);
        auto* s = p.views().structure;
        QCOMPARE(s->txtWallHeight->text(), t("2000 мм"));
        QCOMPARE(s->txtLWallLength[3]->text(), t("2000 мм"));
        QCOMPARE(p.state.Record.WallLength[3], 2000); // copied from wall 1, not the reset 1000
        // In the rectangular layout wall 3 only mirrors wall 1, so its field cannot be edited;
        // selectL enables it.
        QVERIFY(!s->txtLWallLength[3]->isEnabled());
        QVERIFY(s->picL->isHidden());
        QVERIFY(s->txtIsolCount[2]->isHidden()); // no insulation
        QVERIFY(s->txtSolarPercent[1]->isHidden() && !s->txtIntTemp[1]->isHidden());
        // Three entries with "(нет)" first means two insulation entries come from the reference
        // database besides it.
        QCOMPARE(s->cboIsolName[0]->count(), 3);
        QCOMPARE(s->cboIsolName[0]->itemText(0), t("(нет)"));
        // Fenestration panels are numbered 1 to 8; no opening is chosen in the reset project, so
        // each picture stays hidden.
        for (int b = 1; b <= 8; ++b)
            QVERIFY(p.views().fenestration->picF[b]->isHidden());
        auto* r = p.views().regime;
        QVERIFY(!r->lblUtopiaDef->isHidden());
        // The default climate is given in both scales whatever the unit setting: 35 °C × 1.8 + 32
        // = 95 °F.
        QCOMPARE(r->lblUtopiaDef->text(), t("гш: 45°сев; темп: 35°C (95°F); ов: 50%"));
        QVERIFY(r->picMix->isHidden());
        QVERIFY(r->txtSanNorm->isHidden());
        QVERIFY(!r->fraMiscGains->isHidden() && r->txtMiscGains->isHidden());
        QCOMPARE(r->chkMiscDet->checkState(), Qt::Checked);
        // Even with nothing to add up, the total keeps its one decimal place.
        QCOMPARE(p.results.value(calc::Row::Total), std::string("0.0"));
    }

    void typingStoresAtOnceAndLeavingClamps() {
        GuiProgram p(m_db);
        auto* s = p.views().structure;
        auto* r = p.views().regime;
        // A widget of the same view to move focus to, which makes the field lose focus and run its
        // clamp.
        QWidget* elsewhere = nullptr;
        // Without an insulation entry the layer-count field stays hidden, and focusing it would
        // not work.
        s->cboIsolName[1]->setCurrentIndex(1); // shows the layer count of wall 1
        const struct {
            NumericField* field;
            const char* typed;
            // What value() gives after typing and before leaving, which shows that the record is
            // written at each keystroke. For example, "2.5" is 2 here and 3 % only on leaving.
            std::int32_t whileTyping;
            const char* shown;
            std::int32_t stored;
        } cases[] = {
            {s->txtWallHeight, "", 0, "2000 мм", 2000},
            {r->txtSafety, "2.5", 2, "3 %", 3},
            {s->txtWallHeight, "1 500", 1500, "2000 мм", 2000},
            {s->txtWallHeight, "2700", 2700, "2700 мм", 2700},
            {r->txtSafety, "2,5", 2, "3 %", 3}, // a decimal comma reads as the point
            {r->txtSafety, "abc", 0, "0 %", 0},
            {r->txtRoomTemp, "45", 45, "40 °C", 40},
            {r->txtRoomTemp, "", 0, "0 °C", 0},
            {s->txtIsolCount[1], "", 0, "1", 1},
            {r->txtPeople, "12 чел", 12, "12", 12},
        };
        for (const auto& c : cases) {
            QWidget* view = c.field;
            // The enclosing view is found by its "frm" name, so it can be activated before its
            // field takes focus.
            while (!view->objectName().startsWith(QStringLiteral("frm")))
                view = view->parentWidget();
            p.window->activate(view);
            // Every case is in either the structure or the regime view. The orientation list is
            // the other widget for the first, the city list for the second.
            elsewhere = view == s ? static_cast<QWidget*>(s->cboWallOrient) : r->cboCityName;
            focusField(c.field);
            // Focus selects the whole text, so the typing that follows replaces the old value
            // instead of adding to it.
            QCOMPARE(c.field->selectedText(), c.field->text()); // focus selects all
            typeText(c.field, t(c.typed));
            QCOMPARE(c.field->value(), c.whileTyping);
            // Even typing an empty text marks the project dirty; only leaving without typing
            // leaves it clean.
            QVERIFY(p.state.IsDirty);
            focusField(elsewhere);
            // After leaving, the text is formatted with its unit again, whether the value was
            // clamped, kept or read as 0.
            QCOMPARE(c.field->text(), t(c.shown));
            QCOMPARE(c.field->value(), c.stored);
        }
        // Pasting a number too large for the field empties it, storing 0.
        p.window->activate(r);
        focusField(r->txtVentRate);
        // insert() puts the whole string in at once, as a paste does, instead of one key at a
        // time.
        r->txtVentRate->insert(t("99999999999")); // what a paste does
        QCOMPARE(r->txtVentRate->text(), QString());
        QCOMPARE(p.state.Record.VentRate, 0);
        // The overlong paste empties the field without raising a box.
        QVERIFY(p.messages.shown.isEmpty());
        focusField(r->cboCityName);
        // Once focus leaves, the empty field shows the 0 it stored, with its unit.
        QCOMPARE(r->txtVentRate->text(), t("0 обмен/час"));

        // Shade percentage: at least 1.
        auto* f = p.views().fenestration;
        p.window->activate(f);
        // An opening and an external shade must both be chosen before the shade-percent field is
        // shown and can be typed into.
        f->cboFenName[1]->setCurrentIndex(2);
        f->cboExtShade[1]->setCurrentIndex(1);
        typeAndLeave(f->txtShadePercent[1], t("0"), f->cboFenName[1]);
        QCOMPARE(f->txtShadePercent[1]->text(), t("1 %"));
        QCOMPARE(p.state.Record.ShadePercent[1], 1);
    }

    // A typed text the field cuts, a value it clamps or a fraction it rounds
    // is told at once in the status bar, in the units shown; a decimal comma
    // is no cut, and the fraction is named as typed.
    void cutsAndClampsAreToldInTheStatusBar() {
        GuiProgram p(m_db);
        auto* r = p.views().regime;
        p.window->activate(r);
        std::vector<std::string> told;
        // What is said (an empty text takes a notice back when its field is corrected).
        p.ctx.notice = [&told](const std::string& text) {
            if (!text.empty())
                told.push_back(text);
        };
        // Both spellings must store and report alike. The notice quotes the text as typed, so the
        // comma version says "24,5 %".
        for (const char* typed : {"24,5", "24.5"}) {
            told.clear();
            focusField(r->txtSafety);
            typeText(r->txtSafety, t(typed));
            QCOMPARE(p.state.Record.Safety, 24); // 24.5 rounded halves-to-even
            // Rounding while typing says nothing; the single notice comes when focus leaves.
            QVERIFY(told.empty());
            focusField(r->cboCityName);
            QCOMPARE(r->txtSafety->text(), t("25 %"));
            QCOMPARE(p.state.Record.Safety, 25); // and on leaving, away from zero
            // Exactly one notice, worded with the typed text and the stored whole number.
            QCOMPARE(told, std::vector<std::string>{std::string(typed) +
                                                    " %: поле хранит целые, записано 25 %"});
        }
        // Each "said" part only has to appear somewhere in the last notice, so the test does not
        // depend on word order.
        const struct {
            NumericField* field;
            const char* typed;
            std::int32_t stored;
            std::vector<const char*> said;
        } cases[] = {
            {r->txtSafety, "24abc", 24, {"«24abc»", "записано 24 %", "от 0 до 100 %"}},
            {r->txtSafety, "abc", 0, {"«abc»", "записано 0 %"}},
            {r->txtRoomTemp, "55", 40, {"55 °C", "от 0 до 40 °C", "записано 40 °C"}},
            {r->txtPeople, "-3", 0, {"-3", "не меньше 0", "записано 0"}},
        };
        for (const auto& c : cases) {
            told.clear();
            // Focus goes to the city list, which is never one of the tested fields.
            typeAndLeave(c.field, t(c.typed), r->cboCityName);
            QCOMPARE(c.field->value(), c.stored);
            QVERIFY(!told.empty());
            for (const char* part : c.said)
                QVERIFY2(told.back().find(part) != std::string::npos, told.back().c_str());
        }
        // The collector caught every notice, so an empty box list means that no case raised a
        // dialog.
        QVERIFY(p.messages.shown.isEmpty()); // no box: the status bar says it
        // The main window shows the notices in its status bar; American units
        // in their own words.
        GuiProgram us(m_db, model::kAmerican);
        auto* ur = us.views().regime;
        us.window->activate(ur);
        typeAndLeave(ur->txtRoomTemp, t("200"), ur->cboCityName);
        // The message is read at once after leaving, while the status bar still shows it.
        const QString message = us.window->statusBar()->currentMessage();
        QVERIFY2(message.contains(t("от 32 до 104 °F")), qPrintable(message));
        QVERIFY(message.contains(t("записано 104 °F")));
    }

    void passingThroughAFieldChangesNothing() {
        GuiProgram p(m_db);
        focusField(p.views().structure->txtWallHeight);
        focusField(p.views().structure->cboWallOrient);
        // Focus passing in and out without a keystroke stores nothing, so the project stays clean.
        QVERIFY(!p.state.IsDirty);
    }

    void americanUnitsStoreTheTypedWholeNumber() {
        // Unit system 1 is the American one, as the inch text below shows.
        GuiProgram p(m_db, 1);
        auto* s = p.views().structure;
        auto* r = p.views().regime;
        // The record keeps millimetres: 2000 / 25.4 = 78.74, shown as 79 in.
        QCOMPARE(s->txtWallHeight->text(), t("79 in"));
        QCOMPARE(p.state.Record.WallHeight, 2000);
        p.window->activate(r);
        typeAndLeave(r->txtRoomTemp, t("70"), r->cboCityName);
        // 70 °F gives (70 − 32) / 1.8 = 21.1, stored as 21 °C while the field keeps 70 °F.
        QCOMPARE(p.state.Record.RoomTemp, 21);
        QCOMPARE(r->txtRoomTemp->text(), t("70 °F"));
        typeAndLeave(r->txtRoomTemp, t("120"), r->cboCityName);
        // 120 °F is above the Celsius maximum of 40, so the field is clamped to 40 °C and shows
        // 104 °F.
        QCOMPARE(r->txtRoomTemp->text(), t("104 °F"));
        QCOMPARE(p.state.Record.RoomTemp, 40);
        p.window->activate(s);
        selectL(p);
        typeAndLeave(s->txtLWallLength[3], t("1"), s->cboWallOrient);
        QCOMPARE(s->txtLWallLength[3]->text(), t("39 in"));
        // The field clamps the typed 1 in up to 39 in. The whole number shown is what gets stored:
        // 39 × 25.4 = 990.6, rounded to 991 mm.
        QCOMPARE(p.state.Record.WallLength[3], 991);
    }

    void heightMirrorsAtEveryKeystroke() {
        GuiProgram p(m_db);
        auto* s = p.views().structure;
        focusField(s->txtWallHeight);
        QString typed;
        for (const QChar ch : t("2700")) {
            typed += ch;
            // Each character goes in on its own, so the mirror labels can be checked after every
            // keystroke.
            typeText(s->txtWallHeight, QString(ch));
            for (int w = 2; w <= 6; ++w)
                QCOMPARE(s->lblWallHeight[w]->text(), typed);
        }
        focusField(s->cboWallOrient);
        for (int w = 2; w <= 6; ++w)
            QCOMPARE(s->lblWallHeight[w]->text(), t("2700 мм"));
    }

    void orientationOfWalls2To6FollowsWall1() {
        GuiProgram p(m_db);
        auto* s = p.views().structure;
        // Only wall 1 has an orientation list; walls 2 to 6 show a text derived from its index.
        s->cboWallOrient->setCurrentIndex(6); // "Юго-Запад"
        const char* expected[] = {"Северо-Запад", "Северо-Восток", "Юго-Восток", "Северо-Восток",
                                  "Юго-Восток"};
        for (int w = 2; w <= 6; ++w)
            QCOMPARE(s->lblWallOrient[w]->text(), t(expected[w - 2]));
        // The record keeps only wall 1's index. The other walls' orientations are never stored.
        QCOMPARE(p.state.Record.WallOrient, 6);
    }

    void planSwitchCopiesAndClamps() {
        GuiProgram p(m_db);
        auto* s = p.views().structure;
        selectL(p);
        QVERIFY(!s->picL->isHidden());
        QVERIFY(s->txtLWallLength[3]->isEnabled());
        // The L layout uses plan labels 11 to 16 instead of 1 to 4, so wall 1's label hides and
        // label 15 (wall 5) shows.
        QVERIFY(s->plan->wallLabel(1)->isHidden() && !s->plan->wallLabel(15)->isHidden());
        typeAndLeave(s->txtWallLength[1], t("6000"), s->cboWallOrient);
        typeAndLeave(s->txtLWallLength[3], t("2500"), s->cboWallOrient);
        // Wall 5 of the L is derived from the others: 6000 − 2500 = 3500 mm.
        QCOMPARE(s->lblWallLength[5]->text(), t("3500 мм"));
        s->cboRoomLayout->setCurrentIndex(0); // rectangular: wall 3 takes wall 1
        QCOMPARE(p.state.Record.WallLength[3], 6000);
        QVERIFY(s->picL->isHidden());
        s->cboRoomLayout->setCurrentIndex(1);
        QCOMPARE(s->txtLWallLength[3]->text(), t("6000 мм"));
        QCOMPARE(s->lblWallLength[5]->text(), t("0 мм")); // unchanged until a length is edited

        // The clamps of the L: wall 1 not below wall 3, wall 3 not above wall 1.
        typeAndLeave(s->txtLWallLength[3], t("4000"), s->cboWallOrient);
        // Wall 3 is 4000, so the 3000 typed for wall 1 is raised to 4000 on leaving.
        typeAndLeave(s->txtWallLength[1], t("3000"), s->cboWallOrient);
        QCOMPARE(s->txtWallLength[1]->text(), t("4000 мм"));
        QCOMPARE(p.state.Record.WallLength[1], 4000);
        // Wall 1 is now 4000, so the 5000 typed for wall 3 is lowered to 4000.
        typeAndLeave(s->txtLWallLength[3], t("5000"), s->cboWallOrient);
        QCOMPARE(s->txtLWallLength[3]->text(), t("4000 мм"));
        QCOMPARE(p.state.Record.WallLength[3], 4000);
    }

    void thePlanDrawsTheChosenOutlineWithItsWallNumbers() {
        GuiProgram p(m_db);
        auto* s = p.views().structure;
        views::RoomPlan* plan = s->plan;
        p.window->activate(s);
        // Pending layout and resize events are handled first, so label geometry and the grabbed
        // image match the shown layout.
        QApplication::processEvents();
        auto centreOf = [plan](int k) { return QRectF(plan->wallLabel(k)->geometry()).center(); };
        // Rectangular (the reset project): four corners, walls 1 to 4 around them.
        QCOMPARE(plan->outlines().size(), std::size_t(1));
        const QPolygonF rect = plan->outlines().front();
        QCOMPARE(rect.size(), 4);
        // The rendered plan is kept so its corner pixels can be compared with the L's below.
        const QImage rectangular = plan->grab().toImage();
        for (int k = 1; k <= 4; ++k)
            QVERIFY(!plan->wallLabel(k)->isHidden() && plan->wallLabel(k + 10)->isHidden());
        // Each wall label sits outside its own side of the outline: wall 1 above the top edge,
        // wall 2 right of it, wall 3 below it, wall 4 to the left.
        QVERIFY(centreOf(1).y() < rect[0].y() && centreOf(2).x() > rect[1].x());
        QVERIFY(centreOf(3).y() > rect[2].y() && centreOf(4).x() < rect[0].x());

        selectL(p);
        QApplication::processEvents();
        QCOMPARE(plan->outlines().size(), std::size_t(1));
        const QPolygonF l = plan->outlines().front();
        QCOMPARE(l.size(), 6); // from the top left, clockwise; the bottom-left corner is missing
        const QImage lShaped = plan->grab().toImage();
        // The missing corner: from the inner corner l[4] to the rectangle's bottom left.
        const QRectF notch(l[5], l[3]);
        QVERIFY(notch.width() > 0 && notch.height() > 0);
        for (int k = 1; k <= 4; ++k)
            QVERIFY(plan->wallLabel(k)->isHidden());
        for (int k = 11; k <= 16; ++k)
            QVERIFY(!plan->wallLabel(k)->isHidden());
        QVERIFY(notch.contains(centreOf(15)) && notch.contains(centreOf(16))); // walls 5, 6
        QVERIFY(centreOf(13).x() > l[3].x() && centreOf(13).y() > l[2].y());   // wall 3
        QVERIFY(centreOf(14).y() < l[5].y() && centreOf(14).x() < l[0].x());   // wall 4
        // Painted: the rectangle's corner only in the rectangle, the inner
        // corner only in the L.
        const QPoint outer = rect[3].toPoint(), inner = l[4].toPoint();
        // The pixel just inside the top-left corner of the widget counts as the unpainted
        // background.
        const QRgb background = rectangular.pixel(1, 1);
        QVERIFY(rectangular.pixel(outer) != background && lShaped.pixel(outer) == background);
        QVERIFY(lShaped.pixel(inner) != background && rectangular.pixel(inner) == background);
    }

    void panelsFollowTheSelections() {
        GuiProgram p(m_db);
        auto* s = p.views().structure;
        // With the floor on the ground the internal-temperature field hides.
        s->cboIntPos[6]->setCurrentIndex(2); // floor on the ground
        QVERIFY(s->txtIntTemp[6]->isHidden());
        // Position 3 of wall 1 hides its internal temperature and shows its solar percentage
        // instead.
        s->cboIntPos[1]->setCurrentIndex(3);
        QVERIFY(s->txtIntTemp[1]->isHidden() && !s->txtSolarPercent[1]->isHidden());

        s->cboIsolName[5]->setCurrentIndex(1);
        QVERIFY(!s->txtIsolCount[5]->isHidden());
        // Choosing an entry fills the wall's cache from the database.
        QCOMPARE(p.state.caches.isol[5], (IsolData{50, 0.04}));
        // The count is written straight into the record, bypassing the view, to show that choosing
        // "(нет)" leaves it untouched.
        p.state.Record.IsolCount[5] = 3;
        s->cboIsolName[5]->setCurrentIndex(0); // "(нет)": hidden, zero cache, count kept
        QVERIFY(s->txtIsolCount[5]->isHidden());
        QCOMPARE(p.state.caches.isol[5], IsolData{});
        QCOMPARE(p.state.Record.IsolCount[5], 3);

        auto* f = p.views().fenestration;
        f->cboFenName[3]->setCurrentIndex(2); // "Стеклопакет"
        QVERIFY(!f->picF[3]->isHidden());
        p.window->activate(f);
        // Typing into the opening is done before the cache check, so the cache is checked with the
        // view active and in use.
        typeAndLeave(f->txtApertHeight[3], t("1500"), f->cboFenName[1]);
        QCOMPARE(p.state.caches.fen[3], (FenData{2.8, 0.6}));
        f->cboExtShade[3]->setCurrentIndex(1);
        QVERIFY(!f->txtShadePercent[3]->isHidden());
        f->cboExtShade[3]->setCurrentIndex(2);
        QVERIFY(f->txtShadePercent[3]->isHidden());
        // Clearing the opening hides its panel and zeroes its cache, but the typed height stays in
        // the record.
        f->cboFenName[3]->setCurrentIndex(0);
        QVERIFY(f->picF[3]->isHidden());
        QCOMPARE(p.state.caches.fen[3], FenData{});
        QCOMPARE(p.state.Record.ApertHeight[3], 1500);
        f->cboFenName[4]->setCurrentIndex(1); // "Дверь глухая", SHGC 0.005 held as 0
        QCOMPARE(p.state.caches.fen[4].Shgc, 0.0);

        auto* r = p.views().regime;
        // A city from the list has its own climate, so the default-climate choice and its text
        // hide. Its cache shows that a negative latitude means the southern hemisphere.
        r->cboCityName->setCurrentIndex(2); // "Южный"
        QVERIFY(r->cboUtopia->isHidden() && r->lblUtopiaDef->isHidden());
        QCOMPARE(p.state.caches.city, (CityData{-34, 30, 45}));
        r->cboUtopia->setCurrentIndex(1); // stored, nothing else
        QCOMPARE(p.state.Record.Utopia, 1);
        QCOMPARE(p.state.caches.city, (CityData{-34, 30, 45}));
        r->cboCityName->setCurrentIndex(0);
        // Back on the default city, the hemisphere stored at 696 now takes effect: latitude −45.
        QCOMPARE(p.state.caches.city, (CityData{-45, 35, 50}));
        QCOMPARE(r->lblUtopiaDef->text(), t("гш: 45°южн; темп: 35°C (95°F); ов: 50%"));
        r->cboRoomAmb->setCurrentIndex(1);
        QVERIFY(!r->picMix->isHidden());
        r->chkSanNorm->setCheckState(Qt::Checked);
        QVERIFY(!r->txtSanNorm->isHidden());
        r->chkMiscDet->setCheckState(Qt::Unchecked);
        // Unchecking the detailed gains hides their frame, the sanitary-norm check inside it
        // included, and shows the single total field.
        QVERIFY(r->fraMiscGains->isHidden() && r->chkSanNorm->isHidden());
        QVERIFY(!r->txtMiscGains->isHidden());
        // Hidden inputs keep their stored values.
        QCOMPARE(p.state.Record.SanNormFlag, 1); // hidden, still stored
        QCOMPARE(p.state.Record.MiscDetFlag, 0);
    }

    void theClimateLabelShowsWhatTheCalculationTakes() {
        GuiProgram p(m_db);
        auto* r = p.views().regime;
        QCOMPARE(r->lblCityClimate->objectName(), t("lblCityClimate"));
        QCOMPARE(r->lblCityClimate->text(), t("Расчётный климат: 35 °C, 50 %, широта 45° с. ш."));
        r->cboCityName->setCurrentIndex(2); // "Южный"
        QCOMPARE(r->lblCityClimate->text(), t("Расчётный климат: 30 °C, 45 %, широта 34° ю. ш."));
        p.window->setUnits(1);
        // Only the temperature changes with the units: 30 °C × 1.8 + 32 = 86 °F.
        QCOMPARE(r->lblCityClimate->text(), t("Расчётный климат: 86 °F, 45 %, широта 34° ю. ш."));
        r->cboCityName->setCurrentIndex(1); // "Северный"
        QCOMPARE(r->lblCityClimate->text(), t("Расчётный климат: 75 °F, 55 %, широта 60° с. ш."));
        r->cboCityName->setCurrentIndex(0);
        r->cboUtopia->setCurrentIndex(1); // the southern default climate
        QCOMPARE(r->lblCityClimate->text(), t("Расчётный климат: 95 °F, 50 %, широта 45° ю. ш."));
        // A loaded project shows its own city's figures after the refresh.
        ProjectRecord north;
        model::setText(north.CityName, "Северный", model::kCityNameWidth);
        showRecord(p, north);
        QCOMPARE(r->lblCityClimate->text(), t("Расчётный климат: 75 °F, 55 %, широта 60° с. ш."));
        p.window->setUnits(0);
        QCOMPARE(r->lblCityClimate->text(), t("Расчётный климат: 24 °C, 55 %, широта 60° с. ш."));
    }

    void aListPositionOutsideItsListResetsTheProject() {
        GuiProgram p(m_db);
        ProjectRecord r;
        r.IntPos[6] = 7;
        r.People = 12;
        const std::string file = (m_dir.path() + QStringLiteral("/foreign.rcf")).toStdString();
        // People is set only to check that the reset clears it. IntPos[6] = 7 is outside the floor
        // list.
        model::writeProjectFile(file, r);
        p.state.CurrentFileName = file;
        model::LoadProject(p.state);
        views::RefreshAllViews(p.ctx, p.views());
        // One box for the whole load. Its first line is the file path, and it names the field at
        // fault.
        QCOMPARE(p.messages.shown.size(), 1);
        QVERIFY(p.messages.shown[0].startsWith(QString::fromStdString(file) + QLatin1Char('\n')));
        QVERIFY(p.messages.shown[0].contains(QStringLiteral("«Тип ограждения (пол)»")));
        // The failed load falls back to the untitled reset project, clean and with the default
        // title.
        QCOMPARE(p.state.CurrentFileName, std::string(model::UntitledName));
        QCOMPARE(p.window->windowTitle(), t("Brumalo 2.0r - Безымянный"));
        QCOMPARE(p.state.Record.People, 0);
        QVERIFY(!p.state.IsDirty);
    }

    void unitSwitchKeepsTheValuesAndIsDirty() {
        GuiProgram p(m_db);
        p.state.IsDirty = true;
        p.window->setUnits(1);
        // The menu's unit options behave as a pair: only the chosen one is checked.
        QVERIFY(p.window->actions().mnuUnitsOption[1]->isChecked());
        QVERIFY(!p.window->actions().mnuUnitsOption[0]->isChecked());
        QCOMPARE(p.views().structure->txtWallHeight->text(), t("79 in"));
        // The record keeps its metric values; only texts and headings change.
        QCOMPARE(p.state.Record.WallHeight, 2000);
        QCOMPARE(p.views().regime->txtSanNorm->text(), t("12 cu.ft/min"));
        QCOMPARE(p.state.Record.SanNorm, 20);
        QCOMPARE(p.state.Record.RoomTemp, 25);
        QCOMPARE(p.results.gainsHeading(), std::string("Теплоприток (BTU/h)"));
        QVERIFY(p.state.IsDirty);
        p.state.IsDirty = false;
        p.window->setUnits(0);
        QVERIFY(!p.state.IsDirty);
        QCOMPARE(p.views().structure->txtWallHeight->text(), t("2000 мм"));
    }

    void theRefreshShowsWhatTheHeadlessShowingGives() {
        GuiProgram p(m_db);
        // Each project tests something different: the L layout with an out-of-range temperature,
        // names missing from the database, odd flags and sizes, and a listed city.
        std::vector<ProjectRecord> projects(5);
        projects[1].RoomLayout = 1;
        projects[1].WallLength = {0, 6000, 4000, 2500, 1500};
        projects[1].WallOrient = 5;
        projects[1].IntPos = {2, 3, 1, 0, 2, 4, 2};
        projects[1].RoomTemp = 45; // out of range: shown, not clamped
        model::setText(projects[2].IsolName[2], "Нет такой", model::kIsolNameWidth);
        model::setText(projects[2].IsolName[3], "Минвата 50", model::kIsolNameWidth);
        model::setText(projects[2].FenName[1], "Стеклопакет", model::kFenNameWidth);
        model::setText(projects[2].FenName[2], "Чужое окно", model::kFenNameWidth);
        model::setText(projects[2].CityName, "Город не отсюда", model::kCityNameWidth);
        projects[2].Utopia = 1;
        projects[3].WallHeight = 2005;
        projects[3].VentTemp = 21;
        projects[3].Nonelectric = 1000;
        projects[3].SanNorm = 61;
        projects[3].MiscDetFlag = 0;
        projects[3].SanNormFlag = 2;
        model::setText(projects[4].CityName, "Северный", model::kCityNameWidth);
        projects[4].People = 7;
        projects[4].RoomAmb = 1;
        // A notch that overflows: the view shows the wall's field empty.
        projects.emplace_back();
        projects[5].RoomLayout = 1;
        projects[5].WallLength = {0, -2147483000, 4000, 2000, 1500};
        // Every project is shown in both unit systems, so displayText and the calculation's input
        // are checked for each.
        for (std::int16_t units : {0, 1}) {
            p.window->setUnits(units);
            for (std::size_t k = 0; k < projects.size(); ++k) {
                showRecord(p, projects[k]);
                QVERIFY2(p.messages.shown.isEmpty(), qPrintable(p.messages.shown.join("; ")));
                // The headless path gets the same record and tables. Its record, caches and
                // results must match what the window holds after its refresh.
                const project::ShownProject s = project::showProject(projects[k], p.tables, "p");
                QVERIFY2(p.state.Record == s.record,
                         qPrintable(QStringLiteral("project %1 units %2").arg(k).arg(units)));
                QVERIFY(p.state.caches == s.caches);
                calc::ResultTable headless;
                // The headings are copied across, so the table comparison below turns on the
                // figures only.
                headless.gainsHeading() = p.results.gainsHeading();
                headless.loadsHeading() = p.results.loadsHeading();
                // The test expects RunCalculation to return false when the run succeeds.
                QVERIFY(!calc::RunCalculation(s.calcInput(units), headless));
                QVERIFY(p.results == headless);
                // Every number field shows what its record field holds (or
                // nothing, holding 0), and every picklist the shown name.
                for (NumericField* f : p.window->findChildren<NumericField*>()) {
                    const std::int32_t held = f->value();
                    const QString text = f->text();
                    // A field may show nothing only while it holds 0. Otherwise its text must
                    // equal the formatted record value in the current units.
                    QVERIFY2(text.isEmpty() ? held == 0
                                            : views::str(text) ==
                                                  model::displayText(f->def().kind, held, units),
                             qPrintable(f->objectName() + QStringLiteral(": ") + text));
                }
                auto* structure = p.views().structure;
                // The insulation lists run from index 0 to 6, and the opening lists below from 1
                // to 8.
                for (std::size_t i = 0; i <= 6; ++i)
                    QCOMPARE(views::str(structure->cboIsolName[i]->currentText()), s.names.isol[i]);
                auto* fenestration = p.views().fenestration;
                for (std::size_t b = 1; b <= 8; ++b)
                    QCOMPARE(views::str(fenestration->cboFenName[b]->currentText()),
                             s.names.fen[b]);
                QCOMPARE(views::str(p.views().regime->cboCityName->currentText()), s.names.city);
            }
        }
    }

    // A list asks for the width of its longest entry, as Qt's AdjustToContents
    // gives it, with any entries and any font, and again after its entries
    // change.
    void listsAskForTheirLongestEntry() {
        // One short list, and one whose second entry is far longer than "(нет)". Each is tried
        // with the application font and with a doubled one.
        const QStringList entries[] = {
            {t("Минеральная вата")},
            {t("(нет)"), t("Пенополистирол экструдированный, очень длинное название материала")}};
        QFont large = QApplication::font();
        large.setPointSize(large.pointSize() * 2);
        for (const QStringList& items : entries)
            for (const bool enlarged : {false, true}) {
                QWidget parent;
                if (enlarged)
                    parent.setFont(large);
                QComboBox* ours = views::makeList(QStringLiteral("cboOurs"), &parent, 10);
                // The reference combo box lives under the same parent, so it gets the same font
                // and is deleted with it.
                auto* qts = new QComboBox(&parent);
                qts->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                const QString what =
                    QStringLiteral("%1 entries%2")
                        .arg(items.size())
                        .arg(enlarged ? QStringLiteral(", large font") : QString());
                ours->addItems(items);
                qts->addItems(items);
                QVERIFY2(ours->sizeHint() == qts->sizeHint(), qPrintable(what));
                // Both lists are refilled with a short entry, to check that the size hint shrinks
                // again when the entries change.
                ours->clear();
                qts->clear();
                ours->addItem(t("Окно"));
                qts->addItem(t("Окно"));
                QVERIFY2(ours->sizeHint() == qts->sizeHint(), qPrintable(what));
            }
    }

private:
    // Index 1 of the room layout list is the L shape, which shows walls 5 and 6.
    static void selectL(GuiProgram& p) { p.views().structure->cboRoomLayout->setCurrentIndex(1); }
    using NumericField = views::NumericField;
};

// The generated main creates the application object and runs the slots in order, initTestCase
// first. The moc file is included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ViewsTest)
#include "views_test.moc"
