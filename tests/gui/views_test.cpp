// The input views: typing, focus, panels, the refresh and the unit switch.
#include "gui_fixture.h"
#include "model/project_file.h"
#include "refdb/show_project.h"
#include "views/fenestration_view.h"
#include "views/refresh.h"
#include "views/regime_view.h"
#include "views/structure_view.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>

using namespace brumalo;

namespace {

// Creates the SQLite file ref.mdb in `dir` with three small tables and returns its path; a failing
// statement throws from SQLiteCpp instead of returning.
std::string makeDatabase(const QTemporaryDir& dir) {
    const std::string path = (dir.path() + QStringLiteral("/ref.mdb")).toStdString();
    SQLite::Database db(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE isol (name TEXT UNIQUE, thickness INTEGER, htk REAL)");
    db.exec("INSERT INTO isol VALUES ('Минвата 50', 50, 0.04), ('Пенополистирол', 100, 0.035)");
    db.exec("CREATE TABLE fen (name TEXT UNIQUE, u REAL, shgc REAL)");
    db.exec("INSERT INTO fen VALUES ('Стеклопакет', 2.8, 0.6), ('Дверь глухая', 1.5, 0.005)");
    db.exec("CREATE TABLE city (name TEXT UNIQUE, geolat INTEGER, hwtemp INTEGER, hwhum INTEGER)");
    db.exec("INSERT INTO city VALUES ('Южный', -34, 30, 45), ('Северный', 60, 24, 55)");
    return path;
}

} // namespace

// Each slot builds its own GuiProgram on the one database, so no state carries from test to test.
class ViewsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;

private slots:
    // Qt Test calls this once before the other slots; the file lives in m_dir, which removes it
    // when the test object goes.
    void initTestCase() { m_db = makeDatabase(m_dir); }

    void startsWithAResetUntitledProject() {
        GuiProgram p(m_db);
        QCOMPARE(p.window->windowTitle(), QStringLiteral("Brumalo 2.0r - Безымянный"));
        QVERIFY(p.messages.shown.isEmpty());
        QVERIFY(!p.state.IsDirty);
        auto* s = p.views().structure;
        // The field shows the stored 2000 with its unit, as "2000 мм".
        QCOMPARE(s->txtWallHeight->text(), QStringLiteral("2000 мм"));
        QCOMPARE(s->txtLWallLength[3]->text(), QStringLiteral("2000 мм"));
        QCOMPARE(p.state.Record.WallLength[3], 2000);
        // On a new project wall 3's length field is disabled and the L-shaped picture hidden.
        QVERIFY(!s->txtLWallLength[3]->isEnabled());
        QVERIFY(s->picL->isHidden());
    }
};

// QTEST_MAIN supplies main, which makes the application object and runs the slots in order.
QTEST_MAIN(ViewsTest)
#include "views_test.moc"
