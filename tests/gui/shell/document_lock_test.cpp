// Documents in a shared folder: the lock file each open project and summary
// leaves beside its file, the question when another program holds it,
// read-only documents, and the question before a Save overwrites a file
// another program changed.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/lock_file.h"
#include "model/project_file.h"
#include "os/os.h"
#include "shell/file_commands.h"
#include "shell/summary_window.h"
#include "views/regime_view.h"

#include <QDateTime>
#include <QMdiSubWindow>
#include <QTemporaryDir>

using namespace brumalo;

namespace {

const QStringList kOpenChoices = {t("Открыть только для чтения"), t("Открыть всё равно"),
                                  t("Отмена")};
constexpr int kReadOnly = 0, kAnyway = 1, kCancel = 2;
constexpr int kOverwrite = 0, kSaveAs = 1;

// A process id no system hands out.
constexpr std::uint64_t kNoSuchProcess = std::uint64_t{1} << 40;

// Another program, on another computer, since a known time.
model::LockOwner colleague() {
    return {"петров", "бухгалтерия-2", 4242, 1797244688};
}

QString lockOf(const QString& document) {
    return QString::fromStdString(model::lockPathOf(document.toStdString()));
}

// Who the lock beside `document` names; none when there is none or it is damaged.
std::optional<model::LockOwner> lockHolder(const QString& document) {
    if (!QFile::exists(lockOf(document)))
        return std::nullopt;
    return model::parseLock(bytesOf(lockOf(document)).toStdString());
}

bool lockedByUs(const QString& document) {
    const auto holder = lockHolder(document);
    return holder && holder->pid == os::processId() && holder->host == os::hostName();
}

void lockAs(const QString& document, const model::LockOwner& owner) {
    writeFile(lockOf(document), QByteArray::fromStdString(model::printLock(owner)));
}

// The project changed by the user: the room temperature typed.
void edit(GuiProgram& p, const char* temperature = "30") {
    p.window->activate(p.views().regime);
    typeAndLeave(p.views().regime->txtRoomTemp, t(temperature), p.views().regime->txtRoomHum);
    QVERIFY(p.state.IsDirty);
}

} // namespace

class DocumentLockTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;

    QString path(const char* name) const {
        return QDir::toNativeSeparators(m_dir.path() + QLatin1Char('/') + t(name));
    }
    // A project file written by a program that has closed since.
    QString project(const char* name) {
        const QString file = path(name);
        GuiProgram writer(m_db);
        writer.dialogs.saveAs = file;
        writer.window->files().fileSaveAs();
        return file;
    }

private slots:
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    void aProjectHoldsItsLockWhileOpenAndTheLockMovesWithIt() {
        const QString first = project("Офис 101.rcf"), second = project("Офис 102.rcf");
        QVERIFY(!QFile::exists(lockOf(first))); // the writer let go when it ended
        QCOMPARE(QFileInfo(lockOf(first)).fileName(), t(".~lock.Офис 101.rcf#"));
        {
            GuiProgram p(m_db);
            auto& files = p.window->files();
            files.openPath(first.toStdString());
            QVERIFY(lockedByUs(first));
            // The same file again is ours already: no question.
            files.openPath(first.toStdString());
            QVERIFY(p.messages.shown.isEmpty());
            QVERIFY(lockedByUs(first));
            // Another file: the first lock goes.
            files.openPath(second.toStdString());
            QVERIFY(!QFile::exists(lockOf(first)));
            QVERIFY(lockedByUs(second));
            // New lets go.
            files.fileNew();
            QVERIFY(!QFile::exists(lockOf(second)));
            // Save As moves it: the old one released, the new one taken.
            files.openPath(first.toStdString());
            p.dialogs.saveAs = path("копия.rcf");
            files.fileSaveAs();
            QVERIFY(!QFile::exists(lockOf(first)));
            QVERIFY(lockedByUs(path("копия.rcf")));
            // A file that cannot be read (a folder) leaves the project untitled, without a lock.
            QVERIFY(QDir().mkpath(path("папка.rcf")));
            files.openPath(path("папка.rcf").toStdString());
            QCOMPARE(p.state.CurrentFileName, std::string(model::UntitledName));
            QVERIFY(!QFile::exists(lockOf(path("копия.rcf"))));
            QVERIFY(!QFile::exists(lockOf(path("папка.rcf"))));
            files.openPath(second.toStdString());
            QVERIFY(lockedByUs(second));
            // Only the documents and their locks are in the folder: no temporary files.
            QVERIFY(QDir(m_dir.path())
                        .entryList(QDir::Hidden | QDir::Files)
                        .filter(t(".tmp"))
                        .isEmpty());
        }
        // The program ended normally: its lock is gone.
        QVERIFY(!QFile::exists(lockOf(second)));
    }

    void aHeldFileOffersReadOnlyAnywayOrCancelAndSaysWhoAndSince() {
        const QString file = project("общий.rcf");
        lockAs(file, colleague());
        GuiProgram p(m_db);
        auto& files = p.window->files();

        p.messages.choices = {kCancel};
        files.openPath(file.toStdString());
        QCOMPARE(p.messages.offeredChoices, QList<QStringList>{kOpenChoices});
        const QString question = p.messages.shown.back();
        const QDateTime since = QDateTime::fromSecsSinceEpoch(colleague().since).toLocalTime();
        for (const QString& part : {file, t("петров"), t("бухгалтерия-2"), QStringLiteral("4242"),
                                    since.toString(QStringLiteral("dd.MM.yyyy")),
                                    since.toString(QStringLiteral("HH:mm"))})
            QVERIFY2(question.contains(part), qPrintable(part));
        QCOMPARE(p.state.CurrentFileName, std::string(model::UntitledName)); // nothing opened

        // Read-only: the title says so, the holder keeps the lock, and Save asks for a name.
        p.messages.choices = {kReadOnly};
        files.openPath(file.toStdString());
        QCOMPARE(p.state.CurrentFileName, file.toStdString());
        QVERIFY(p.window->windowTitle().endsWith(t(" (только чтение)")));
        QVERIFY(files.readOnly());
        QCOMPARE(lockHolder(file), colleague());
        const QByteArray old = bytesOf(file);
        edit(p);
        p.dialogs.saveAs = std::nullopt; // the dialog cancelled
        files.fileSave();
        QCOMPARE(p.dialogs.titles.size(), 1);
        QVERIFY(p.state.IsDirty);
        // Its own file chosen: refused in words, nothing written.
        p.dialogs.saveAs = file;
        files.fileSave();
        QVERIFY(p.messages.shown.back().contains(t("только для чтения")));
        QCOMPARE(bytesOf(file), old);
        QVERIFY(p.state.IsDirty);
        QCOMPARE(p.state.CurrentFileName, file.toStdString());
        // Another name: written there, the document is its own again.
        p.dialogs.saveAs = path("моя копия.rcf");
        files.fileSave();
        QVERIFY(!p.state.IsDirty);
        QVERIFY(!p.window->windowTitle().contains(t("только чтение")));
        QVERIFY(lockedByUs(path("моя копия.rcf")));
        QCOMPARE(lockHolder(file), colleague());

        // Anyway: opened as the document's own, the holder's lock left as it is,
        // and left again when the project goes.
        p.messages.choices = {kAnyway};
        files.openPath(file.toStdString());
        QVERIFY(!files.readOnly());
        QVERIFY(!p.window->windowTitle().contains(t("только чтение")));
        QCOMPARE(lockHolder(file), colleague());
        files.fileNew();
        QCOMPARE(lockHolder(file), colleague());
    }

    void aDamagedLockIsAskedAboutAndOpenedAnywayBecomesOurs() {
        const QString file = project("повреждённый.rcf");
        writeFile(lockOf(file), QByteArray("not a lock\n"));
        GuiProgram p(m_db);
        p.messages.choices = {kAnyway};
        p.window->files().openPath(file.toStdString());
        QCOMPARE(p.messages.offeredChoices, QList<QStringList>{kOpenChoices});
        QVERIFY(p.messages.shown.back().contains(t("неизвестно")));
        QVERIFY(lockedByUs(file));
    }

    // Saved as a file that another program has open: asked first, with who
    // holds it; each answer does what it says, and its holder keeps the lock.
    void savingAsAFileAnotherProgramHoldsIsAskedFirst() {
        const QString theirs = project("чужой.rcf");
        lockAs(theirs, colleague());
        const QByteArray before = bytesOf(theirs);
        GuiProgram p(m_db);
        edit(p);
        const struct {
            int choice;
            bool written;
        } answers[] = {{2, false}, {1, false}, {0, true}};
        for (const auto& a : answers) {
            p.messages.shown.clear();
            p.messages.choices = {a.choice};
            p.dialogs.saveAs = theirs;
            if (a.choice == 1) // "Сохранить как…": the dialog again, then cancelled
                p.messages.choices.push_back(2);
            p.window->files().fileSaveAs();
            QVERIFY(p.messages.shown.front().contains(t("петров")));
            QCOMPARE(p.messages.offeredChoices.back(),
                     (QStringList{t("Перезаписать"), t("Сохранить как…"), t("Отмена")}));
            QCOMPARE(bytesOf(theirs) != before, a.written);
            QCOMPARE(lockHolder(theirs), std::optional(colleague()));
        }
    }

    void aLockOfAProgramGoneFromThisComputerIsTakenOverSilently() {
        const QString file = project("брошенный.rcf");
        model::LockOwner gone = model::currentOwner();
        gone.pid = kNoSuchProcess;
        lockAs(file, gone);
        GuiProgram p(m_db);
        p.window->files().openPath(file.toStdString());
        QVERIFY(p.messages.shown.isEmpty());
        QCOMPARE(p.state.CurrentFileName, file.toStdString());
        QVERIFY(lockedByUs(file));
    }

    void aFileChangedOnDiskIsAskedAboutBeforeSave() {
        const QString file = project("изменяемый.rcf");
        GuiProgram p(m_db);
        auto& files = p.window->files();
        files.openPath(file.toStdString());
        edit(p);
        // Another program writes the file: the same size, other bytes.
        QByteArray theirs = bytesOf(file);
        theirs[0] = char(theirs[0] ^ 1);
        writeFile(file, theirs);

        // Cancel: nothing written, the work kept.
        p.messages.choices = {kCancel};
        files.fileSave();
        QCOMPARE(p.messages.shown.size(), 1);
        QVERIFY(p.messages.shown.back().startsWith(t("Файл изменён другой программой")));
        QVERIFY(p.messages.shown.back().contains(file));
        QCOMPARE(p.messages.offeredChoices.back(),
                 (QStringList{t("Перезаписать"), t("Сохранить как…"), t("Отмена")}));
        QCOMPARE(bytesOf(file), theirs);
        QVERIFY(p.state.IsDirty);
        QCOMPARE(p.state.CurrentFileName, file.toStdString());

        // Save as: the dialog, the other program's file left alone.
        p.messages.choices = {kSaveAs};
        p.dialogs.saveAs = path("изменяемый-мой.rcf");
        files.fileSave();
        QCOMPARE(p.dialogs.titles.size(), 1);
        QCOMPARE(bytesOf(file), theirs);
        QVERIFY(!p.state.IsDirty);
        QVERIFY(model::readProjectFile(path("изменяемый-мой.rcf").toStdString()) == p.state.Record);

        // Overwrite: our record over theirs; the next Save asks nothing.
        files.openPath(file.toStdString());
        edit(p, "31");
        writeFile(file, bytesOf(path("изменяемый-мой.rcf")));
        p.messages.choices = {kOverwrite};
        files.fileSave();
        QCOMPARE(p.messages.shown.size(), 3);
        QVERIFY(!p.state.IsDirty);
        QVERIFY(model::readProjectFile(file.toStdString()) == p.state.Record);
        edit(p, "32");
        files.fileSave();
        QCOMPARE(p.messages.shown.size(), 3);

        // A file deleted meanwhile is simply written.
        edit(p, "33");
        QVERIFY(QFile::remove(file));
        files.fileSave();
        QCOMPARE(p.messages.shown.size(), 3);
        QVERIFY(model::readProjectFile(file.toStdString()) == p.state.Record);
    }

    void aSummaryLocksItsOwnFileButNotItsRooms() {
        const QString room = project("комната.rcf");
        const QString summaryFile = path("здание.rcs");
        GuiProgram p(m_db);
        shell::SummaryWindow* s = p.window->newSummary();
        s->addFiles({room});
        p.dialogs.saveAs = summaryFile;
        QVERIFY(s->saveAs());
        QVERIFY(lockedByUs(summaryFile));
        QVERIFY(!QFile::exists(lockOf(room)));
        auto* sub = qobject_cast<QMdiSubWindow*>(s->parentWidget());
        QVERIFY(sub->close());
        QTRY_COMPARE(p.window->summaries().size(), std::size_t{0});
        QVERIFY(!QFile::exists(lockOf(summaryFile)));

        // Held by another program: cancelled, no window; read-only, said in its title.
        lockAs(summaryFile, colleague());
        p.messages.choices = {kCancel};
        QVERIFY(!p.window->openSummary(summaryFile));
        QTRY_COMPARE(p.window->summaries().size(), std::size_t{0});
        p.messages.choices = {kReadOnly};
        s = p.window->openSummary(summaryFile);
        QVERIFY(s);
        QVERIFY(s->title().endsWith(t(" (только чтение)")));
        QVERIFY(!QFile::exists(lockOf(room)));
        // Save goes to Save As; its own file is refused.
        p.dialogs.saveAs = summaryFile;
        const QByteArray old = bytesOf(summaryFile);
        QVERIFY(!s->save());
        QVERIFY(p.messages.shown.back().contains(t("только для чтения")));
        QCOMPARE(bytesOf(summaryFile), old);
        QCOMPARE(lockHolder(summaryFile), colleague());

        // Changed on disk under a summary of our own: overwritten when asked to.
        QFile::remove(lockOf(summaryFile));
        sub = qobject_cast<QMdiSubWindow*>(s->parentWidget());
        QVERIFY(sub->close());
        QTRY_COMPARE(p.window->summaries().size(), std::size_t{0});
        s = p.window->openSummary(summaryFile);
        QVERIFY(s && lockedByUs(summaryFile));
        writeFile(summaryFile, bytesOf(summaryFile) + "\n");
        const qsizetype before = p.messages.shown.size();
        p.messages.choices = {kOverwrite};
        QVERIFY(s->save());
        QVERIFY(p.messages.shown.size() > before);
        QVERIFY(p.messages.shown.back().startsWith(t("Файл изменён другой программой")));
    }
};

QTEST_MAIN(DocumentLockTest)
#include "document_lock_test.moc"
