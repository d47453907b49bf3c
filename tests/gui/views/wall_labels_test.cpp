// What the labels beside the inputs tell: which wall is which (the compass
// signs beside the walls' column headings and the apertures' places, and the
// plan's north, all following wall 1's orientation), and how thick the
// layers of an enclosure's insulation are.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/lists.h"
#include "model/units.h"
#include "views/fenestration_view.h"
#include "views/refresh.h"
#include "views/room_plan.h"
#include "views/structure_view.h"

#include <QComboBox>
#include <QTemporaryDir>

using namespace brumalo;

class WallLabelsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;

    static QPoint centreOf(const QWidget* w) { return w->geometry().center(); }

private slots:
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    void signsAndNorthFollowWallOne() {
        GuiProgram p(m_db);
        auto* s = p.views().structure;
        auto* f = p.views().fenestration;
        f->cboFenName[1]->setCurrentIndex(1);   // a product: the aperture's panel shows
        f->cboInstPlace[1]->setCurrentIndex(1); // "Стена 2"
        f->cboInstPlace[2]->setCurrentIndex(6); // "Потолок": no wall, no sign
        f->cboInstPlace[3]->setCurrentIndex(5); // "Стена 6" faces as wall 4
        const QPoint compass = centreOf(s->plan->northLabel());

        const struct {
            int position; // of wall 1's orientation in its list
            const char* walls[6];
            int northOnScreen;
        } cases[] = {
            {0, {"С", "В", "Ю", "З", "Ю", "З"}, 0},         // "Север": north is up
            {3, {"З", "С", "В", "Ю", "В", "Ю"}, 90},        // "Запад": north to the right
            {5, {"ЮВ", "ЮЗ", "СЗ", "СВ", "СЗ", "СВ"}, 225}, // "Юго-Восток"
            {2, {"Ю", "З", "С", "В", "С", "В"}, 180},       // "Юг": north is down
        };
        for (const auto& c : cases) {
            s->cboWallOrient->setCurrentIndex(c.position);
            QCOMPARE(p.state.Record.WallOrient, c.position);
            for (int w = 1; w <= 6; ++w)
                QCOMPARE(s->lblWallSign[w]->text(), t(c.walls[w - 1]));
            QCOMPARE(f->lblInstOrient[1]->text(), t(c.walls[1]));
            QCOMPARE(f->lblInstOrient[2]->text(), QString());
            QCOMPARE(f->lblInstOrient[3]->text(), t(c.walls[5]));
            QCOMPARE(s->plan->northOnScreen(), c.northOnScreen);
            QVERIFY(!s->plan->northLabel()->isHidden());
        }
        // The sign «С» stands where north is: below the compass for "Юг",
        // above it for "Север", to its right for "Запад".
        const QPoint south = centreOf(s->plan->northLabel());
        s->cboWallOrient->setCurrentIndex(3);
        const QPoint west = centreOf(s->plan->northLabel());
        QVERIFY2(south.y() > compass.y() + 10, "north below the compass");
        QVERIFY2(west.x() > compass.x() + 10 && west.x() > south.x() + 10, "north to the right");

        // Another place for the aperture: its sign follows at once.
        f->cboInstPlace[1]->setCurrentIndex(0); // "Стена 1", facing west
        QCOMPARE(f->lblInstOrient[1]->text(), t("З"));
        // The place list itself keeps its texts (the file stores positions).
        for (int k = 0; k < f->cboInstPlace[1]->count(); ++k)
            QCOMPARE(f->cboInstPlace[1]->itemText(k),
                     QString::fromUtf8(lists::InstPlace[static_cast<std::size_t>(k)].data(),
                                       static_cast<qsizetype>(
                                           lists::InstPlace[static_cast<std::size_t>(k)].size())));
    }

    void aLoadedProjectShowsItsOrientations() {
        GuiProgram p(m_db);
        auto r = p.state.Record;
        r.WallOrient = 4;   // "Северо-Восток"
        r.InstPlace[4] = 3; // "Стена 4"
        p.state.Record = r;
        views::RefreshAllViews(p.ctx, p.views());
        auto* s = p.views().structure;
        QCOMPARE(s->lblWallSign[1]->text(), t("СВ"));
        QCOMPARE(s->lblWallSign[1]->toolTip(), t("Северо-Восток"));
        QCOMPARE(p.views().fenestration->lblInstOrient[4]->text(), t("СЗ"));
        QCOMPARE(p.views().fenestration->lblInstOrient[4]->toolTip(), t("Стена 4: Северо-Запад"));
        QCOMPARE(s->plan->northOnScreen(), 315);
        QVERIFY(!p.state.IsDirty);
    }

    void layerThicknessBesideTheCount() {
        GuiProgram p(m_db);
        auto* s = p.views().structure;
        s->cboIsolName[1]->setCurrentIndex(s->cboIsolName[1]->findText(t("Минвата 50")));
        s->cboIsolName[6]->setCurrentIndex(s->cboIsolName[6]->findText(t("Пенополистирол")));
        QCOMPARE(s->lblIsolThick[1]->text(), t("× 50 мм"));
        QCOMPARE(s->lblIsolThick[6]->text(), t("× 100 мм"));
        QCOMPARE(s->lblIsolThick[2]->text(), QString()); // "(нет)"
        views::switchUnits(p.ctx, p.views(), model::kAmerican);
        QCOMPARE(s->lblIsolThick[1]->text(), t("× 2.0 in"));
        QCOMPARE(s->lblIsolThick[6]->text(), t("× 3.9 in"));
        views::switchUnits(p.ctx, p.views(), model::kInternational);
        QCOMPARE(s->lblIsolThick[1]->text(), t("× 50 мм"));
        s->cboIsolName[1]->setCurrentIndex(s->cboIsolName[1]->findText(t("(нет)")));
        QCOMPARE(s->lblIsolThick[1]->text(), QString());
        QVERIFY(s->txtIsolCount[1]->isHidden());
    }
};

QTEST_MAIN(WallLabelsTest)
#include "wall_labels_test.moc"
