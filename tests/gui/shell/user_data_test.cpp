// Where the program writes: beside itself in a build folder; installed, in
// copies in the user's data folder, made on first use, where the editors and
// the print record write and a newer shipped database is offered, never
// forced. The installed tree is never written.
#include "editors/editor_host.h"
#include "editors/record_editor.h"
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/program_files.h"
#include "model/program_folder.h"
#include "shell/start_program.h"
#include "shell/user_data.h"
#include "views/results_view.h"
#include "views/structure_view.h"

#include <QComboBox>
#include <QDirIterator>
#include <QMap>
#include <QPushButton>

using namespace brumalo;
using services::MessageAnswer;
using services::MessageIcon;

namespace {

void exec(const std::string& db, const std::string& sql) {
    SQLite::Database conn(db, SQLite::OPEN_READWRITE);
    conn.exec(sql);
}

// Reads the name column in rowid order, so the lists compared below follow insertion order:
// shipped rows first, then the rows added later. The table name is pasted into the query, so
// callers pass fixed table names only.
QStringList names(const std::string& db, const char* table) {
    SQLite::Database conn(db, SQLite::OPEN_READONLY);
    SQLite::Statement q(conn, std::string("SELECT name FROM ") + table + " ORDER BY rowid");
    QStringList out;
    while (q.executeStep())
        out << QString::fromStdString(q.getColumn(0).getString());
    return out;
}

// An installed tree <tmp>/usr with its shipped files, and a user's data folder.
struct Installed {
    // Makes bin and the shared folder the program finds from bin, then fills the shared folder
    // with the reference database and the program folder's files. The user's data folder is only
    // named, not made, so a test can check whether a start created it.
    Installed() {
        // Paths as the program holds them, with the system's separators.
        bin = views::str(QDir::toNativeSeparators(dir.path() + QStringLiteral("/usr/bin")));
        share = views::str(QDir::toNativeSeparators(QDir::cleanPath(
            views::qs(bin) + QLatin1Char('/') + views::qs(model::installedFolderFromBin()))));
        data = QDir::toNativeSeparators(dir.path() + QStringLiteral("/home/.local/share/brumalo"));
        QDir().mkpath(QString::fromStdString(bin));
        QDir().mkpath(QString::fromStdString(share));
        // The database is made in a scratch folder and moved into the shared folder as the shipped
        // brumalo.mdb before the scratch folder is deleted.
        QTemporaryDir scratch;
        QFile::rename(QString::fromStdString(makeReferenceDatabase(scratch)),
                      QString::fromStdString(shipped("brumalo.mdb")));
        makeProgramFolder(QString::fromStdString(share));
    }

    [[nodiscard]] std::string shipped(const char* file) const {
        return model::inProgramFolder(share, file);
    }
    [[nodiscard]] std::string copy(const char* file) const {
        return model::inProgramFolder(views::str(data), file);
    }
    // The copy of a shipped file as it was when last taken.
    [[nodiscard]] std::string taken(const char* file) const {
        // The taken copy sits in the ShippedFolder subfolder of the data folder, beside the user's
        // working copies.
        return model::inProgramFolder(
            model::inProgramFolder(views::str(data), model::ShippedFolder), file);
    }

    // Every file of the installed tree with its bytes.
    [[nodiscard]] QMap<QString, QByteArray> tree() const {
        QMap<QString, QByteArray> out;
        // Hidden files and subfolders are included, so a write anywhere under usr changes the map.
        QDirIterator it(dir.path() + QStringLiteral("/usr"), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            out.insert(path, bytesOf(path.toStdString()));
        }
        return out;
    }

    // StartProgram's steps before the main window, for an executable in `exeDir`.
    shell::Startup start(ScriptedMessages& messages, bool offerUpdates = true,
                         const std::string& exeDir = {}) const {
        // An empty exeDir means the installed program in usr/bin; passing the shared folder
        // instead makes the program sit beside its files, as in a build folder.
        const std::string exe = exeDir.empty() ? bin : exeDir;
        // A new in-memory settings store on each call, so only files on disk carry over from one
        // start to the next.
        services::MemorySettingsStore store;
        store.write(QStringLiteral("Databasefile"), QStringLiteral("brumalo.mdb"));
        // The last argument is a callback that here always yields an empty optional.
        auto s = shell::readStartup(views::qs(model::programFolder(exe)), store, messages,
                                    [] { return std::optional<QString>(); });
        // Each start here runs placeWritableFiles; its questions and warnings go to `messages`,
        // and offerUpdates false is the unattended case that must ask nothing.
        shell::placeWritableFiles(*s, exe, data, messages, offerUpdates);
        return *s;
    }

    // Declared first and removed with its whole tree when the struct is destroyed, so each test
    // starts from fresh files.
    QTemporaryDir dir;
    std::string bin, share;
    QString data;
};

} // namespace

class UserDataTest : public QObject {
    Q_OBJECT

private slots:
    // The executable is placed in the shared folder itself, so the shipped files are used where
    // they are and no data folder is made.
    void aBuildFolderKeepsItsFilesBesideTheProgram() {
        Installed tree;
        ScriptedMessages messages;
        const shell::Startup s = tree.start(messages, true, tree.share);
        QCOMPARE(s.AppPath, tree.share);
        QCOMPARE(s.DatabasePath, tree.shipped("brumalo.mdb"));
        QVERIFY(s.DataPath.empty());
        QVERIFY(!QFile::exists(tree.data));
        QVERIFY(messages.shown.isEmpty());
    }

    void installedTheEditorsAndThePrintRecordWriteTheUsersCopies() {
        Installed tree;
        const auto before = tree.tree();
        ScriptedMessages messages;
        const shell::Startup s = tree.start(messages);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(s.AppPath, tree.share);
        QCOMPARE(s.DatabasePath, tree.copy("brumalo.mdb"));
        QCOMPARE(s.DataPath, views::str(tree.data));
        for (const char* file : {"brumalo.mdb", "brumaloprnr.mdb"}) {
            // Both the working copy and the taken copy start byte-equal to the shipped file.
            QCOMPARE(bytesOf(tree.copy(file)), bytesOf(tree.shipped(file)));
            QCOMPARE(bytesOf(tree.taken(file)), bytesOf(tree.shipped(file)));
        }

        GuiProgram program(s.DatabasePath, 0, s.AppPath, false, s.DataPath);
        QVERIFY2(program.messages.shown.isEmpty(), qPrintable(program.messages.shown.join('\n')));
        editors::QueryDialogInput find;
        editors::EditorHost host{program.ctx, program.views(), find};
        auto editor = std::make_unique<editors::RecordEditor>(host, refdb::TableKind::Isol,
                                                              program.window.get());
        editor->show();
        QApplication::processEvents();
        QVERIFY(!editor->isReadOnly());
        editor->addRecord();
        typeAndLeave(editor->txtName, t("Своя вата"), editor->txtNumber[0]);
        program.messages.answers = {MessageAnswer::Yes};
        QTest::mouseClick(editor->cmdClose, Qt::LeftButton);
        QVERIFY(editor->isHidden());
        QVERIFY(names(tree.copy("brumalo.mdb"), "isol").contains(t("Своя вата")));
        // Greater than 0, so the new name is found at some entry past the first one of the
        // structure view's list.
        QVERIFY(program.views().structure->cboIsolName[1]->findText(t("Своя вата")) > 0);

        // Bytes before the print record is written; they must differ afterwards, in the copy, not
        // the shipped file.
        const QByteArray print = bytesOf(tree.copy("brumaloprnr.mdb"));
        program.views().results->writePrintRecord(program.views().results->reportData());
        QVERIFY(bytesOf(tree.copy("brumaloprnr.mdb")) != print);

        QCOMPARE(tree.tree(), before);
    }

    void aNewerShippedDatabaseIsOfferedOnceAndNeverForced() {
        Installed tree;
        ScriptedMessages first;
        (void)tree.start(first);
        // The user adds a city to the copy; the shipped file gains one city and changes one
        // insulation row, which the offer reports as 1 new and 1 corrected record.
        exec(tree.copy("brumalo.mdb"), "INSERT INTO city VALUES ('Мой', 50, 26, 50)");
        exec(tree.shipped("brumalo.mdb"), "INSERT INTO city VALUES ('Второй', 45, 29, 50);"
                                          "UPDATE isol SET htk = 0.041 WHERE name = 'Минвата 50'");

        // Taking pictures asks no one: the offer waits.
        ScriptedMessages unattended;
        (void)tree.start(unattended, false);
        QVERIFY(unattended.shown.isEmpty());

        ScriptedMessages declining;
        declining.answers = {MessageAnswer::No};
        (void)tree.start(declining);
        QCOMPARE(declining.shown.size(), 1);
        QCOMPARE(declining.icons.front(), MessageIcon::Question);
        QVERIFY(declining.shown[0].contains(
            t("новая версия базы данных «brumalo.mdb»: новых записей — 1, исправленных — 1")));
        // Declining keeps the copy as it was: the two shipped cities and the user's own, without
        // Второй.
        QCOMPARE(names(tree.copy("brumalo.mdb"), "city"),
                 (QStringList{t("Южный"), t("Северный"), t("Мой")}));

        ScriptedMessages again;
        (void)tree.start(again);
        QVERIFY(again.shown.isEmpty()); // declined: not asked about this version again

        // Changing the shipped file again makes a version not yet declined, so it is offered
        // again.
        exec(tree.shipped("brumalo.mdb"), "INSERT INTO city VALUES ('Третий', 40, 30, 50)");
        ScriptedMessages accepting;
        accepting.answers = {MessageAnswer::Yes};
        (void)tree.start(accepting);
        QCOMPARE(accepting.shown.size(), 1);
        // Accepting adds Третий and keeps the user's Мой; Второй, declined earlier, is still
        // absent.
        QCOMPARE(names(tree.copy("brumalo.mdb"), "city"),
                 (QStringList{t("Южный"), t("Северный"), t("Мой"), t("Третий")}));
    }

    // A copy older than rows keeping their basis takes the basis of the rows
    // the user left as shipped: no figure changes, so no one is asked.
    void anOldCopyTakesTheBasisOfItsShippedRowsWithoutAsking() {
        Installed tree;
        ScriptedMessages first;
        (void)tree.start(first);
        // The shipped file gains a basis column with every row set to 'sp131'.
        exec(tree.shipped("brumalo.mdb"),
             "ALTER TABLE city ADD COLUMN basis TEXT; UPDATE city SET basis = 'sp131'");
        ScriptedMessages later;
        (void)tree.start(later);
        QVERIFY2(later.shown.isEmpty(), qPrintable(later.shown.join(QLatin1Char('\n'))));
        SQLite::Database conn(tree.copy("brumalo.mdb"), SQLite::OPEN_READONLY);
        SQLite::Statement q(conn, "SELECT count(*) FROM city WHERE basis = 'sp131'");
        QVERIFY(q.executeStep());
        // 2 is the two shipped cities the copy holds (Южный and Северный), both taking the basis.
        QCOMPARE(q.getColumn(0).getInt(), 2);
    }

    void aNewerPrintDatabaseReplacesTheCopyWithoutAsking() {
        Installed tree;
        ScriptedMessages messages;
        (void)tree.start(messages);
        // The copy and the shipped file are edited to differ; the next start replaces the copy
        // with no question.
        exec(tree.copy("brumaloprnr.mdb"), "UPDATE totals SET \"gain wall 1\" = 'старое'");
        exec(tree.shipped("brumaloprnr.mdb"), "UPDATE totals SET \"gain wall 1\" = '—'");
        (void)tree.start(messages);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(bytesOf(tree.copy("brumaloprnr.mdb")), bytesOf(tree.shipped("brumaloprnr.mdb")));
    }

    void aDataFolderThatCannotBeMadeIsReportedAndTheShippedFilesAreRead() {
        Installed tree;
        // Only the parent is made; a plain file then takes the data folder's path, so the folder
        // cannot be created.
        QDir().mkpath(QFileInfo(tree.data).path());
        QFile blocker(tree.data);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ScriptedMessages messages;
        const shell::Startup s = tree.start(messages);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.icons.front(), MessageIcon::Warning);
        QVERIFY(messages.shown[0].contains(tree.data));
        // On that failure the shipped database is used directly and DataPath stays empty.
        QCOMPARE(s.DatabasePath, tree.shipped("brumalo.mdb"));
        QVERIFY(s.DataPath.empty());
    }
};

QTEST_MAIN(UserDataTest)
#include "user_data_test.moc"
