// Failures injected into the whole program through its seams: project files
// that cannot be written or shown, reference databases that are missing,
// damaged or locked, editors whose writes fail, a print database that cannot
// be written, a settings file that cannot be read. Each ends in its message;
// nothing typed is lost and no file is left half-changed.
#include "editors/editor_host.h"
#include "editors/record_editor.h"
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/project_file.h"
#include "model/text.h"
#include "shell/file_commands.h"
#include "shell/report_printer.h"
#include "shell/start_program.h"
#include "test_system.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/results_view.h"
#include "views/structure_view.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <SQLiteCpp/SQLiteCpp.h>

using namespace brumalo;
using editors::NavigationBar;
using editors::RecordEditor;
using refdb::TableKind;
using services::MessageAnswer;
using test::OrdinaryUser;

namespace {

// Hidden entries are included so that lock files starting with a dot are listed, which lets
// callers prove that nothing else was left in the folder.
QStringList entriesOf(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A folder that an ordinary user may enter (a temporary folder is the
// owner's only), with `name` in it.
QString openFolder(const QTemporaryDir& dir, const char* name) {
    // Others get read and execute, so an ordinary user can pass through the temporary folder into
    // the subfolder.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
    // The result of mkpath is not checked; callers rely on the folder being there.
    const QString folder = dir.path() + QLatin1Char('/') + t(name);
    QDir().mkpath(folder);
    return folder;
}

// No right to write into a folder while the guard lives (then the
// temporary folder can be removed again).
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path) : m_path(std::move(path)) {
        // Execute is kept so the files inside can still be reached; only creating, renaming and
        // removing entries is denied.
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    ~ReadOnlyFolder() {
        // These are the same permissions openFolder gives, so the folder ends as it began and the
        // temporary directory can delete it.
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                          QFileDevice::ExeOther);
    }
    // Not copyable, so exactly one guard restores the permissions.
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QString m_path;
};

// A project of the documentation: a real file to open.
const QString kExample = QStringLiteral(BRUMALO_DATA_DIR "/../docs/examples/office.rcf");

// A project opened from `path` and then changed by the user.
model::ProjectRecord openAndEdit(GuiProgram& p, const QString& path) {
    // The scripted open dialog answers with `path`, so fileOpen loads it without asking anything.
    p.dialogs.open = path;
    p.window->files().fileOpen();
    p.window->activate(p.views().regime);
    // Leaving the field commits the typed value; the returned record is the state a failed save
    // must keep.
    typeAndLeave(p.views().regime->txtRoomTemp, QStringLiteral("30"), p.views().regime->txtRoomHum);
    return p.state.Record;
}

// A save that failed: one warning naming the file and the cause, the work
// kept and still unsaved, the project untitled.
void expectKept(GuiProgram& p, const model::ProjectRecord& edited, const QString& path,
                const char* cause) {
    // Exactly one message: a failing save may warn only once.
    QCOMPARE(p.messages.shown.size(), 1);
    // The message is expected to show the path with native separators, so the expected path is
    // converted the same way.
    QVERIFY2(p.messages.shown[0].contains(QDir::toNativeSeparators(path)) &&
                 p.messages.shown[0].contains(t(cause)),
             qPrintable(p.messages.shown[0]));
    QCOMPARE(p.messages.icons.back(), services::MessageIcon::Warning);
    QVERIFY(p.state.Record == edited && p.state.IsDirty);
    QCOMPARE(p.window->windowTitle(), t("Brumalo 2.0r - Безымянный*")); // marked: still unsaved
}

// The reference editors of a running program, with a search that is never
// asked here.
struct NoSearch final : editors::FindTextInput {
    // Returns an empty string; none of these tests use the search.
    QString askFindText(QWidget*, const QString&, const QString&, int) override { return {}; }
};

struct Editors {
    // `search` is declared above `host`, so it is constructed before the host is given it; moving
    // the members would hand the host an object not yet built.
    explicit Editors(GuiProgram& p) : host{p.ctx, p.views(), search}, program(p) {}
    std::unique_ptr<RecordEditor> open(TableKind kind) {
        auto e = std::make_unique<RecordEditor>(host, kind, program.window.get());
        e->show();
        // Pending events are processed so the editor has finished opening, including any message
        // it shows, before the test looks at it.
        QApplication::processEvents();
        return e;
    }
    NoSearch search;
    editors::EditorHost host;
    GuiProgram& program;
};

void clickBar(RecordEditor& e, NavigationBar::Move move) {
    // Moving to another row is what makes the editor try to write the current one, as the tests
    // below rely on.
    QTest::mouseClick(e.dtaTable->button(move), Qt::LeftButton);
}

} // namespace

class FailuresTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Path of one reference database made once in initTestCase and shared by the tests that do not
    // change it.
    std::string m_db;

private slots:
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    void aSaveIntoAReadOnlyFolderOrAVanishedOneKeepsTheWorkAndTheOldFile() {
        QTemporaryDir dir;
        const QString readOnly = openFolder(dir, "read-only");
        const QString gone = openFolder(dir, "gone");
        // For each folder the file is copied, opened and edited first; only then is the folder
        // taken away or made read-only, so the open itself never fails.
        for (const QString& folder : {gone, readOnly}) {
            const QString path = folder + QStringLiteral("/room.rcf");
            QVERIFY(QFile::copy(kExample, path));
            // The file itself is left writable by others, so any refusal can come only from the
            // folder.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther);
            const QByteArray old = bytesOf(path);
            GuiProgram p(m_db);
            const model::ProjectRecord edited = openAndEdit(p, path);
            QVERIFY(p.messages.shown.isEmpty());
            if (folder == gone) {
                // The lock file goes with the folder, and the save is expected to report the path
                // as not found.
                QVERIFY(QDir(gone).removeRecursively());
                p.window->files().fileSave();
                expectKept(p, edited, path, "не найдены");
                continue;
            }
            // The guard lives until the end of the iteration, so the folder stays read-only
            // through the second Save below, which therefore has to go elsewhere.
            ReadOnlyFolder noWriting(folder);
            {
                // Permissions are applied to an ordinary user; the identity is held only around
                // the save, and the checks that follow run outside it.
                OrdinaryUser user;
                if (!user.ok())
                    QSKIP("cannot take the identity of an ordinary user");
                p.window->files().fileSave();
            }
            expectKept(p, edited, path, "нет прав доступа");
            QCOMPARE(bytesOf(path), old);
            // Nothing but the project and the lock it holds while open.
            QCOMPARE(entriesOf(folder),
                     (QStringList{QStringLiteral(".~lock.room.rcf#"), QStringLiteral("room.rcf")}));
            // The next Save asks for a name: the work can go elsewhere.
            p.dialogs.saveAs = dir.path() + QStringLiteral("/elsewhere.rcf");
            // The failed save left the project untitled, so this Save opens the dialog and writes
            // to the writable temporary folder.
            p.window->files().fileSave();
            QVERIFY(!p.state.IsDirty);
            QVERIFY(model::readProjectFile(views::str(*p.dialogs.saveAs)) == edited);
        }
    }

    void aSaveOntoAFullDiskKeepsTheWorkAndTheOldFile() {
        // The device that is always full: nothing to keep but the work.
        if (const std::optional<std::string> full = test::fullDevice()) {
            GuiProgram p(m_db);
            const model::ProjectRecord edited = openAndEdit(p, exampleCopy(kExample));
            p.dialogs.saveAs = views::qs(*full);
            p.window->files().fileSaveAs();
            expectKept(p, edited, views::qs(*full), "нет места на диске");
        }
        // A small file system filled up after the project was opened from it.
        QTemporaryDir dir;
        // A 64 * 1024 = 65536-byte file system at the temporary folder, so it can be filled
        // quickly.
        const test::SmallDisk disk(views::str(dir.path()), 64 * 1024);
        if (!disk.ok())
            QSKIP("no small file system can be mounted here");
        const QString path = dir.path() + QStringLiteral("/room.rcf");
        QVERIFY(QFile::copy(kExample, path));
        const QByteArray old = bytesOf(path);
        GuiProgram p(m_db);
        const model::ProjectRecord edited = openAndEdit(p, path);
        {
            QFile filler(dir.path() + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            // Writes 4096-byte blocks until a write or flush falls short, that is, until the disk
            // is full; the scope closes the file before the save.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        p.window->files().fileSave();
        expectKept(p, edited, path, "нет места на диске");
        QCOMPARE(bytesOf(path), old);
        // No lock file is listed: the save left the project untitled, as with a file that cannot
        // be read.
        QCOMPARE(entriesOf(dir.path()),
                 (QStringList{QStringLiteral("filler"), QStringLiteral("room.rcf")}));
    }

    void openingWhatCannotBeShownWarnsOnceAndResets() {
        QTemporaryDir dir;
        // A directory with a project's extension, so opening it must fail.
        const QString folder = openFolder(dir, "folder.rcf");
        const QString foreign = dir.path() + QStringLiteral("/foreign.rcf");
        model::ProjectRecord r;
        r.People = 12;
        r.ExtShade[3] = 9; // no such entry
        model::writeProjectFile(views::str(foreign), r);
        const QString unreadable = dir.path() + QStringLiteral("/unreadable.rcf");
        model::writeProjectFile(views::str(unreadable), r);
        // No permission bits at all, so the ordinary user taken below cannot read the file.
        QFile::setPermissions(unreadable, QFileDevice::Permissions());
        // A freshly started program's record: after each failed open the state must equal it.
        const model::ProjectRecord reset = GuiProgram(m_db).state.Record;

        const struct {
            QString path;
            const char* cause;
        } cases[] = {{folder, "это папка"},
                     {foreign, "«Внешнее затенение (проём 3)»"},
                     {unreadable, "нет прав доступа"}};
        for (const auto& c : cases) {
            GuiProgram p(m_db);
            // The project is edited first, so fileOpen asks whether to save it; the scripted No
            // discards the edit.
            p.window->activate(p.views().regime);
            typeAndLeave(p.views().regime->txtRoomTemp, QStringLiteral("30"),
                         p.views().regime->txtRoomHum);
            p.messages.answers = {MessageAnswer::No};
            p.dialogs.open = c.path;
            OrdinaryUser user;
            if (!user.ok())
                QSKIP("cannot take the identity of an ordinary user");
            p.window->files().fileOpen();
            QCOMPARE(p.messages.shown.size(), 2); // the prompt and one warning
            QVERIFY2(p.messages.shown[1].contains(c.path) &&
                         p.messages.shown[1].contains(t(c.cause)),
                     qPrintable(p.messages.shown[1]));
            QCOMPARE(p.messages.icons.back(), services::MessageIcon::Warning);
            // The edit is gone and nothing is dirty, because the answer was No and the failed open
            // reset the project.
            QVERIFY(p.state.Record == reset && !p.state.IsDirty);
            QCOMPARE(p.window->windowTitle(), t("Brumalo 2.0r - Безымянный"));
        }
    }

    void aReferenceDatabaseThatCannotBeReadLeavesTheExtraEntriesAndDisabledEditors() {
        QTemporaryDir dir;
        const QString notADatabase = dir.path() + QStringLiteral("/text.mdb");
        writeFile(notADatabase, "Это не база данных, а просто текст.\n");
        // A valid database that another connection keeps under an exclusive transaction for its
        // case.
        const QString locked = QString::fromStdString(makeReferenceDatabase(dir));
        const struct {
            QString path;
            const char* cause;
        } cases[] = {{dir.path() + QStringLiteral("/missing.mdb"), "не найден"},
                     {notADatabase, "повреждён"},
                     {locked, "занята другой программой"}};
        for (const auto& c : cases) {
            // Another program writing the file holds it for itself meanwhile.
            SQLite::Database other(views::str(locked), SQLite::OPEN_READWRITE);
            if (c.path == locked)
                other.exec("BEGIN EXCLUSIVE");
            const QByteArray before = bytesOf(c.path);
            GuiProgram p(views::str(c.path));
            // One message per table, in the order ISOL, FEN, CITY, each starting with the
            // upper-cased path and the table name.
            QCOMPARE(p.messages.shown.size(), 3);
            const char* tables[] = {" - ISOL\n", " - FEN\n", " - CITY\n"};
            for (int k = 0; k < 3; ++k) {
                const QString head = views::qs(model::toUpper(views::str(c.path) + tables[k]));
                QVERIFY2(p.messages.shown[k].startsWith(head) &&
                             p.messages.shown[k].contains(t(c.cause)),
                         qPrintable(p.messages.shown[k]));
            }
            // Without the database the lists keep only their extra entry, the city falls back to
            // its defaults {45, 35, 50}, and the results are still calculated.
            QCOMPARE(p.views().structure->cboIsolName[0]->count(), 1);
            QCOMPARE(p.views().fenestration->cboFenName[1]->count(), 1);
            QCOMPARE(p.views().regime->cboCityName->currentText(), t("(параметры по умолчанию)"));
            QVERIFY(p.state.caches.city == (CityData{45, 35, 50}));
            QVERIFY(p.views().results->valueCell(calc::Row::Total)->text() != QString());

            Editors editors(p);
            // Every kind of editor opens disconnected with Add disabled and closes on reject,
            // adding no message.
            for (const TableKind kind : refdb::allTableKinds()) {
                auto e = editors.open(kind);
                QVERIFY(!e->isConnected() && !e->cmdAddNew->isEnabled());
                e->reject();
                QVERIFY(e->isHidden());
            }
            QCOMPARE(p.messages.shown.size(), 3);
            if (c.path == locked)
                other.exec("ROLLBACK");
            // Reading a failed database never writes to it, and a missing one is not created.
            QCOMPARE(bytesOf(c.path), before);
            QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/missing.mdb")));
        }
    }

    void anEditorOnADatabaseLockedSinceTheStartSaysSoAndOpensDisabled() {
        QTemporaryDir dir;
        const std::string db = makeReferenceDatabase(dir);
        GuiProgram p(db);
        SQLite::Database other(db, SQLite::OPEN_READWRITE);
        // The lock comes after the program has started, so the views have already loaded their
        // rows and only the editor meets it.
        other.exec("BEGIN EXCLUSIVE");
        Editors editors(p);
        auto e = editors.open(TableKind::Fen);
        QCOMPARE(p.messages.shown.size(), 1);
        QVERIFY2(p.messages.shown[0].startsWith(views::qs(model::toUpper(db + " - FEN\n"))) &&
                     p.messages.shown[0].contains(t("занята другой программой")),
                 qPrintable(p.messages.shown[0]));
        QVERIFY(!e->isConnected() && !e->cmdAddNew->isEnabled());
        e->reject();
        QVERIFY(e->isHidden());
        QCOMPARE(p.messages.shown.size(), 1);
        QCOMPARE(p.views().fenestration->cboFenName[1]->count(), 3); // the views keep their rows
    }

    void aRollbackAfterFailedWritesLeavesTheFileByteForByte() {
        QTemporaryDir dir;
        const std::string db = makeReferenceDatabase(dir);
        const QByteArray before = bytesOf(views::qs(db));
        GuiProgram p(db);
        Editors editors(p);
        auto e = editors.open(TableKind::Isol);
        SQLite::Database other(db, SQLite::OPEN_READWRITE);

        // Another program is writing: the row cannot be written and stays.
        other.exec("BEGIN IMMEDIATE");
        focusField(e->txtName);
        typeText(e->txtName, t("Минвата 60"));
        clickBar(*e, NavigationBar::Move::Next);
        QVERIFY(e->checkFailed());
        QVERIFY(p.messages.shown.last().contains(t("занята другой программой")));
        // The typed name stays in the field, so nothing the user typed is lost.
        QCOMPARE(e->txtName->text(), t("Минвата 60"));
        other.exec("ROLLBACK");
        // Once the other transaction is gone, the same move writes the row.
        clickBar(*e, NavigationBar::Move::Next); // now it is written
        QVERIFY(!e->checkFailed());

        // A new row under a name already taken.
        e->addRecord();
        // This name is expected to be taken already, so moving away is refused until the row is
        // renamed.
        typeText(e->txtName, t("Пенополистирол"));
        clickBar(*e, NavigationBar::Move::First);
        QVERIFY(e->checkFailed());
        typeText(e->txtName, t("Новая"));
        clickBar(*e, NavigationBar::Move::First);
        QVERIFY(!e->checkFailed());

        // Another program reading: the changes cannot be committed; the
        // editor stays open, and No then undoes them all.
        other.exec("BEGIN");
        (void)other.execAndGet("SELECT count(*) FROM isol");
        const auto shown = p.messages.shown.size();
        p.messages.answers = {MessageAnswer::Yes};
        // Yes tries to commit; the commit fails, so the editor stays open after the question and
        // one failure message.
        e->reject();
        QVERIFY(e->isVisible());
        QCOMPARE(p.messages.shown.size(), shown + 2); // the question and the failure
        QVERIFY(p.messages.shown.last().contains(t("занята другой программой")));
        p.messages.answers = {MessageAnswer::No};
        // No discards the uncommitted changes and closes the editor without touching the file.
        e->reject();
        QVERIFY(e->isHidden());
        other.exec("ROLLBACK");
        // The database is identical to the copy made before the editor opened, and the views still
        // list three entries.
        QCOMPARE(bytesOf(views::qs(db)), before);
        QCOMPARE(p.views().structure->cboIsolName[0]->count(), 3);
    }

    void aPrintDatabaseThatCannotBeWrittenWarnsOncePerPrintAndTheProgramGoesOn() {
        QTemporaryDir dir;
        const QString folder = openFolder(dir, "program");
        makeProgramFolder(folder);
        const QString db = folder + QStringLiteral("/ref.mdb");
        QVERIFY(QFile::copy(QString::fromStdString(m_db), db));
        // The print database is made read-only, and then the folder too, so it can neither be
        // written nor replaced.
        QFile::setPermissions(folder + QStringLiteral("/brumaloprnr.mdb"),
                              QFileDevice::ReadOwner | QFileDevice::ReadOther);
        ReadOnlyFolder noWriting(folder);
        OrdinaryUser user;
        if (!user.ok())
            QSKIP("cannot take the identity of an ordinary user");
        GuiProgram p(views::str(db), 0, views::str(folder), true);
        QVERIFY(p.messages.shown.isEmpty()); // it opens, for reading only
        // Cleared so the test can show that printing never marks the project as changed.
        p.state.IsDirty = false;
        const model::ProjectRecord before = p.state.Record;
        // Printing twice shows the warning comes once per print, not once per run of the program.
        for (int print = 1; print <= 2; ++print) {
            p.window->reports().PrintReport();
            QCOMPARE(p.messages.shown.size(), print);
            QVERIFY2(p.messages.shown.back().contains(t("недоступен для записи")),
                     qPrintable(p.messages.shown.back()));
        }
        // No report run is recorded, the project is untouched, and the results view still
        // calculates without a new message.
        QCOMPARE(p.recording.runs, 0);
        QVERIFY(p.state.Record == before && !p.state.IsDirty);
        p.window->activate(p.views().results); // the view goes on calculating
        QVERIFY(p.views().results->valueCell(calc::Row::Total)->text() != QString());
        QCOMPARE(p.messages.shown.size(), 2);
    }

    void aSettingsFileThatCannotBeReadNeverStopsTheStart() {
        QTemporaryDir dir;
        const QString folder = openFolder(dir, "program");
        makeProgramFolder(folder);
        QVERIFY(QFile::copy(QString::fromStdString(m_db), folder + QStringLiteral("/brumalo.mdb")));
        QByteArray garbage(2048, '\0');
        // Every byte is set by a fixed formula, so the file is the same on every run.
        for (int k = 0; k < garbage.size(); ++k)
            garbage[k] = static_cast<char>((k * 131 + 7) % 256);
        const struct {
            const char* name;
            QByteArray bytes;
            bool unreadable;
        } cases[] = {{"garbage.ini", garbage, false},
                     {"damaged.ini", "[Startup\nDatabasefile=brumalo.mdb\nUnits=1\n", false},
                     {"unreadable.ini", "[Startup]\nDatabasefile=brumalo.mdb\nUnits=1\n", true}};
        for (const auto& c : cases) {
            const QString file = folder + QLatin1Char('/') + t(c.name);
            writeFile(file, c.bytes);
            if (c.unreadable)
                QFile::setPermissions(file, QFileDevice::Permissions());
            OrdinaryUser user;
            if (!user.ok())
                QSKIP("cannot take the identity of an ordinary user");
            services::IniSettingsStore store(file);
            ScriptedMessages messages;
            int asked = 0;
            // The callback stands in for asking the user for a database: it counts the calls,
            // stores the choice and returns the file copied into the folder.
            const auto startup = shell::readStartup(folder, store, messages, [&] {
                ++asked;
                (void)store.write(QStringLiteral("Databasefile"), QStringLiteral("brumalo.mdb"));
                return std::optional<QString>(QStringLiteral("brumalo.mdb"));
            });
            // The start must always succeed, asking at most once and showing at most two messages,
            // each naming the settings file.
            QVERIFY2(startup, c.name);
            QVERIFY2(asked <= 1, c.name);
            QVERIFY2(messages.shown.size() <= 2, c.name); // reading, and writing the choice
            for (const QString& m : messages.shown)
                QVERIFY2(m.contains(file), qPrintable(m));
            // The main window then starts on the database the start found.
            GuiProgram p(startup->DatabasePath, startup->UnitSystem, views::str(folder));
            QVERIFY2(p.messages.shown.isEmpty(), qPrintable(p.messages.shown.join('\n')));
            // Three insulation entries show that the database the start chose was really opened.
            QCOMPARE(p.views().structure->cboIsolName[0]->count(), 3);
        }
    }
};

QTEST_MAIN(FailuresTest)
#include "failures_test.moc"
