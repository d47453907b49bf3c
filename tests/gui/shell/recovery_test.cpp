// Recovery copies in the running program: written after a pause in the
// edits, gone when the document is saved or closed without saving or the
// program ends; at a start, what a program that ended without saving left
// is offered in frmRecovery to recover, delete or keep for later; a folder
// that cannot be written is told once in the status bar.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/project_file.h"
#include "model/recovery_store.h"
#include "os/os.h"
#include "shell/autosave.h"
#include "shell/file_commands.h"
#include "shell/options_dialog.h"
#include "shell/recovery_dialog.h"
#include "shell/summary_window.h"
#include "summary/summary_file.h"
#include "views/regime_view.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

using namespace brumalo;
using services::MessageAnswer;

namespace {

// A program no system hands out this id to: its copies are left over.
constexpr std::uint64_t kDeadPid = std::uint64_t{1} << 40;

// A project changed by the user: the room temperature typed.
void edit(GuiProgram& p, const char* temperature = "30") {
    p.window->activate(p.views().regime);
    typeAndLeave(p.views().regime->txtRoomTemp, QString::fromLatin1(temperature),
                 p.views().regime->txtRoomHum);
    QVERIFY(p.state.IsDirty);
}

model::RecoveryCopy projectCopy(const model::ProjectRecord& record, std::optional<std::string> path,
                                std::int64_t savedAt) {
    const model::RecordBytes bytes = model::encodeRecord(record);
    return {model::RecoveryKind::Project, std::move(path), savedAt, kDeadPid, os::hostName(),
            {bytes.begin(), bytes.end()}};
}

model::RecordBytes recordBytes(const model::ProjectRecord& record) {
    return model::encodeRecord(record);
}

QString hexOf(const model::ProjectRecord& record) {
    const model::RecordBytes bytes = model::encodeRecord(record);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()))
            .toHex());
}

// The program the next test kills: it opens `project`, the user changes the
// number of people to 7, its copy is written after the usual pause (cut
// short), and it says "ready" with its record's bytes; then it waits to be
// killed.
int killedChild(const std::string& db, const QString& programFolder, const QString& recovery,
                const QString& project) {
    GuiProgram p(db, 0, makeProgramFolder(programFolder), false, std::string(),
                 views::str(recovery));
    p.window->autosave()->setPause(1);
    p.window->openProject(views::str(project));
    p.views().regime->txtPeople->setText(QStringLiteral("7"));
    p.ctx.endEdit();
    if (!QTest::qWaitFor([&] { return !QDir(recovery).entryList(QDir::Files).isEmpty(); }, 30000))
        return 3;
    std::printf("ready %s\n", qPrintable(hexOf(p.state.Record)));
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace

class RecoveryTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;
    int m_folders = 0;

    QString path(const char* name) const {
        return QDir::toNativeSeparators(m_dir.path() + QLatin1Char('/') + t(name));
    }
    // A new recovery folder for each program of a test.
    QString freshRecoveryFolder() {
        return QDir::toNativeSeparators(m_dir.path() +
                                        QStringLiteral("/recovery-%1").arg(++m_folders));
    }
    static QStringList copiesIn(const QString& folder) {
        QStringList found;
        for (const QString& name :
             QDir(folder).entryList({QStringLiteral("*.recovery")}, QDir::Files, QDir::Name))
            found << folder + QLatin1Char('/') + name;
        return found;
    }
    static int countIn(const QString& folder) { return static_cast<int>(copiesIn(folder).size()); }
    static model::RecoveryCopy readCopy(const QString& file) {
        const QByteArray bytes = bytesOf(file);
        return model::decodeRecoveryCopy(
            std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<std::size_t>(bytes.size())));
    }
    // A running program whose copies go to `folder`, with a short pause.
    std::unique_ptr<GuiProgram> program(const QString& folder) {
        auto p = std::make_unique<GuiProgram>(m_db, 0, makeProgramFolder(freshProgramFolder()),
                                              false, std::string(), views::str(folder));
        p->window->autosave()->setPause(1);
        return p;
    }
    void writeCopy(const QString& folder, const model::RecoveryCopy& copy, int number) {
        model::writeRecoveryCopy(views::str(folder),
                                 model::recoveryFileName(copy.pid, copy.host, number), copy);
    }

private slots:
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    void projectCopyFollowsTheEditsAndGoesWithSaveAndDiscard() {
        const QString folder = freshRecoveryFolder();
        auto p = program(folder);
        QVERIFY(copiesIn(folder).isEmpty());
        edit(*p);
        QTRY_COMPARE(countIn(folder), 1);
        model::RecoveryCopy copy = readCopy(copiesIn(folder).front());
        QVERIFY(copy.kind == model::RecoveryKind::Project);
        QVERIFY(!copy.path); // untitled
        QVERIFY(copy.pid == os::processId());
        const auto now = recordBytes(p->state.Record);
        QVERIFY(std::equal(now.begin(), now.end(), copy.content.begin(), copy.content.end()));

        // Undone back to the state last saved (here: the start), the copy
        // goes; edited again, it comes back.
        p->window->undoEdit(true);
        QVERIFY(!p->state.IsDirty);
        QTRY_VERIFY(copiesIn(folder).isEmpty());
        edit(*p);
        QTRY_COMPARE(countIn(folder), 1);

        // Saved: the copy goes; nothing is ever written beside the file.
        p->dialogs.saveAs = path("room.rcf");
        p->window->files().fileSaveAs();
        QTRY_VERIFY(copiesIn(folder).isEmpty());
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.recovery*")}, QDir::Files),
                 QStringList());
        const QByteArray saved = bytesOf(path("room.rcf"));

        // Edited again, the copy names the file; discarded, it goes and the
        // file is as saved.
        edit(*p, "31");
        QTRY_COMPARE(countIn(folder), 1);
        copy = readCopy(copiesIn(folder).front());
        QVERIFY(copy.path == views::str(path("room.rcf")));
        p->messages.answers.push_back(MessageAnswer::No);
        p->window->files().fileNew();
        QTRY_VERIFY(copiesIn(folder).isEmpty());
        QCOMPARE(bytesOf(path("room.rcf")), saved);
    }

    // Edits that never pause long enough: the copy is written at the latest
    // the interval after the first edit not yet copied.
    void editsWithoutAPauseAreCopiedAfterTheInterval() {
        const QString folder = freshRecoveryFolder();
        auto p = program(folder);
        p->window->autosave()->setPause(3'600'000);
        p->window->autosave()->setLongestWait(50);
        edit(*p, "26");
        QTRY_COMPARE(countIn(folder), 1);
        QCOMPARE(model::decodeRecord(readCopy(copiesIn(folder).front()).content).RoomTemp, 26);
    }

    void summaryCopyFollowsItsEditsAndGoesWhenClosedWithoutSaving() {
        model::writeProjectFile(views::str(path("a.rcf")), model::ProjectRecord());
        const QString folder = freshRecoveryFolder();
        auto p = program(folder);
        shell::SummaryWindow* s = p->window->newSummary();
        s->addFiles({path("a.rcf")});
        QTRY_COMPARE(countIn(folder), 1);
        const model::RecoveryCopy copy = readCopy(copiesIn(folder).front());
        QVERIFY(copy.kind == model::RecoveryKind::Summary);
        const std::string text = summary::formatSummary(s->document());
        QCOMPARE(std::string(copy.content.begin(), copy.content.end()), text);

        p->messages.answers.push_back(MessageAnswer::No);
        qobject_cast<QMdiSubWindow*>(s->parentWidget())->close();
        QTRY_VERIFY(copiesIn(folder).isEmpty());
    }

    void programEndingNormallyOrTheIntervalZeroRemovesTheCopies() {
        const QString folder = freshRecoveryFolder();
        {
            // Taken down without the question (a session killed): the copy stays.
            auto p = program(folder);
            edit(*p);
            QTRY_COMPARE(countIn(folder), 1);
        }
        QCOMPARE(countIn(folder), 1);
        QFile::remove(copiesIn(folder).front());
        {
            // Closed, the changes given up: the copies go.
            auto p = program(folder);
            edit(*p);
            QTRY_COMPARE(countIn(folder), 1);
            p->messages.answers.push_back(MessageAnswer::No);
            QVERIFY(p->window->close());
            QCOMPARE(countIn(folder), 0);
        }

        // "&Правка" → "Параметры...": the interval set to 0 turns the copies off.
        auto p = program(folder);
        QCOMPARE(p->window->autosave()->minutes(), shell::kDefaultMinutes);
        edit(*p);
        QTRY_COMPARE(countIn(folder), 1);
        QAction* options = p->window->findChild<QAction*>(QStringLiteral("mnuEditOptions"));
        QVERIFY(options);
        QCOMPARE(options->text(), t("&Параметры..."));
        p->runner.act = [](QDialog& d) {
            auto* dialog = qobject_cast<shell::OptionsDialog*>(&d);
            QVERIFY(dialog);
            QStringList labels;
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                labels << label->text();
            QVERIFY(labels.contains(t("Автосохранение каждые")) && labels.contains(t("мин")));
            QCOMPARE(dialog->txtAutosaveMinutes->value(), 1);
            dialog->txtAutosaveMinutes->setValue(0);
            dialog->cmdOK->click();
        };
        options->trigger();
        QCOMPARE(p->runner.shown, QStringList{QStringLiteral("frmOptions")});
        QCOMPARE(p->settings.read(QString::fromLatin1(shell::kAutosaveMinutesKey)),
                 QStringLiteral("0"));
        QVERIFY(copiesIn(folder).isEmpty());
        edit(*p, "32");
        QVERIFY(!p->window->autosave()->writeNow(p->window->projectCopyNumber()));
        QVERIFY(copiesIn(folder).isEmpty());
    }

    void recoverOpensTheNewestProjectChangedUnderItsPathAndTheSummary() {
        const QString folder = freshRecoveryFolder();
        model::ProjectRecord onDisk;
        onDisk.WallHeight = 2500;
        model::writeProjectFile(views::str(path("office.rcf")), onDisk);
        const QByteArray userFile = bytesOf(path("office.rcf"));
        model::ProjectRecord typed = onDisk;
        typed.WallHeight = 3300;
        writeCopy(folder, projectCopy(typed, views::str(path("office.rcf")), 2'000'000'000), 1);
        model::ProjectRecord older;
        older.WallHeight = 2800;
        writeCopy(folder, projectCopy(older, std::nullopt, 1'900'000'000), 2);
        model::writeProjectFile(views::str(path("b.rcf")), model::ProjectRecord());
        const std::string summaryText = "Brumalo summary 1\nfactor\t0.9\nroom\tКомната Б\tb.rcf\n";
        writeCopy(folder,
                  {model::RecoveryKind::Summary,
                   views::str(path("floor.rcs")),
                   1'950'000'000,
                   kDeadPid,
                   os::hostName(),
                   {summaryText.begin(), summaryText.end()}},
                  3);

        auto p = program(folder);
        QStringList rows;
        p->runner.act = [&rows](QDialog& d) {
            auto* dialog = qobject_cast<shell::RecoveryDialog*>(&d);
            QVERIFY(dialog);
            for (int k = 0; k < dialog->lstCopies->topLevelItemCount(); ++k) {
                const QTreeWidgetItem* item = dialog->lstCopies->topLevelItem(k);
                rows << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') +
                            item->text(3);
            }
            dialog->cmdRecover->click();
        };
        p->window->offerRecovery();
        QCOMPARE(p->runner.shown, QStringList{QStringLiteral("frmRecovery")});
        // Newest first: name, folder, what it is.
        QCOMPARE(rows, (QStringList{
                           t("office.rcf|") + QDir::toNativeSeparators(m_dir.path()) + t("|Проект"),
                           t("floor.rcs|") + QDir::toNativeSeparators(m_dir.path()) + t("|Сводка"),
                           t("Безымянный|(не сохранялся)|Проект")}));

        // The newest project, changed, under its own path; its file untouched.
        QCOMPARE(p->state.CurrentFileName, views::str(path("office.rcf")));
        QVERIFY(p->state.IsDirty);
        QCOMPARE(p->state.Record.WallHeight, 3300);
        QCOMPARE(bytesOf(path("office.rcf")), userFile);
        QCOMPARE(p->window->windowTitle(), t("Brumalo 2.0r - ") + path("office.rcf") + t("*"));
        // The summary in its window, changed, under its path (not written).
        QCOMPARE(p->window->summaries().size(), std::size_t{1});
        shell::SummaryWindow* s = p->window->summaries().front();
        QVERIFY(s->isDirty());
        QCOMPARE(s->path(), path("floor.rcs"));
        QCOMPARE(s->table().rows().size(), std::size_t{1});
        QVERIFY(!QFile::exists(path("floor.rcs")));
        // Both hold their files as opened ones do.
        QVERIFY(QFile::exists(path(".~lock.office.rcf#")));
        QVERIFY(QFile::exists(path(".~lock.floor.rcs#")));
        // The older project waits for the next start, told in the status bar;
        // the recovered ones have this program's copies now.
        QVERIFY(p->window->statusBar()->currentMessage().contains(t("остальные (1)")));
        const auto left =
            model::leftoverRecoveryCopies(views::str(folder), os::hostName(), os::processRunning);
        QCOMPARE(left.size(), std::size_t{1});
        QVERIFY(left.front().copy->content == projectCopy(older, std::nullopt, 0).content);
        QCOMPARE(countIn(folder), 3);

        // Saved, the recovered project's copy goes and its file is written.
        p->window->files().fileSave();
        QTRY_COMPARE(countIn(folder), 2);
        QCOMPARE(model::readProjectFile(views::str(path("office.rcf"))).WallHeight, 3300);
    }

    // Two programs on one file, the first then killed outright (no question,
    // no clean-up) after an edit: the second is told who holds the file and
    // opens it read-only; the first one's copy is offered at the next start
    // and gives back its record byte for byte, its stale lock taken over
    // without a word, the user's file untouched.
    void aSecondProgramIsToldWhoHoldsTheFileAndAKilledOnesWorkIsRecovered() {
        const QString folder = freshRecoveryFolder();
        model::ProjectRecord onDisk;
        onDisk.WallHeight = 2500;
        model::writeProjectFile(views::str(path("killed.rcf")), onDisk);
        const QByteArray userFile = bytesOf(path("killed.rcf"));

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--killed-child"), QString::fromStdString(m_db),
                     freshProgramFolder(), folder, path("killed.rcf")});
        QVERIFY(child.waitForStarted(30000));
        QVERIFY(QTest::qWaitFor(
            [&] { return child.canReadLine() || child.state() == QProcess::NotRunning; }, 60000));
        const QByteArray line = child.readLine().trimmed();
        QVERIFY2(line.startsWith("ready "), line.constData());
        const QString typed = QString::fromLatin1(line.mid(6));
        QVERIFY(QFile::exists(path(".~lock.killed.rcf#")));
        {
            // A second program opens the same file while the first runs:
            // told who holds it (the running program's process), it opens
            // it read-only and leaves the lock with its holder.
            GuiProgram second(m_db);
            second.messages.choices = {0}; // "Открыть только для чтения"
            second.window->files().openPath(views::str(path("killed.rcf")));
            QCOMPARE(second.messages.offeredChoices.size(), 1);
            QVERIFY2(second.messages.shown.back().contains(QString::number(child.processId())),
                     qPrintable(second.messages.shown.back()));
            QVERIFY(second.window->windowTitle().endsWith(t(" (только чтение)")));
        }
        QVERIFY(QFile::exists(path(".~lock.killed.rcf#")));
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(countIn(folder), 1);

        auto p = program(folder);
        p->runner.act = [](QDialog& d) {
            auto* dialog = qobject_cast<shell::RecoveryDialog*>(&d);
            QVERIFY(dialog);
            QCOMPARE(dialog->lstCopies->topLevelItemCount(), 1);
            dialog->cmdRecover->click();
        };
        p->window->offerRecovery();
        QCOMPARE(p->runner.shown, QStringList{QStringLiteral("frmRecovery")});
        QCOMPARE(hexOf(p->state.Record), typed);
        QCOMPARE(p->state.Record.People, 7);
        QCOMPARE(p->state.CurrentFileName, views::str(path("killed.rcf")));
        QVERIFY(p->state.IsDirty);
        QCOMPARE(bytesOf(path("killed.rcf")), userFile);
        QVERIFY(p->messages.shown.isEmpty()); // the dead program's lock taken without a word
    }

    void deleteAndLaterAndADamagedCopy() {
        const QString folder = freshRecoveryFolder();
        writeCopy(folder, projectCopy(model::ProjectRecord(), std::nullopt, 2'000'000'000), 1);
        writeCopy(folder, projectCopy(model::ProjectRecord(), std::nullopt, 1'000'000'000), 2);
        const QString damaged = copiesIn(folder).back(); // the older one by name
        QByteArray bytes = bytesOf(damaged);
        bytes.chop(5);
        writeFile(damaged, bytes);
        const QStringList both = copiesIn(folder);

        {
            // Later: both stay, nothing opened.
            auto p = program(folder);
            p->runner.act = [](QDialog& d) {
                qobject_cast<shell::RecoveryDialog*>(&d)->cmdLater->click();
            };
            p->window->offerRecovery();
            QCOMPARE(p->runner.shown, QStringList{QStringLiteral("frmRecovery")});
            QVERIFY(!p->state.IsDirty);
            QCOMPARE(copiesIn(folder), both);
        }
        QCOMPARE(copiesIn(folder), both);

        // The damaged copy shows its reason and cannot be recovered; deleted
        // after the question, the list keeps the other one.
        auto p = program(folder);
        QStringList reasons;
        bool recoverable = true;
        int rowsAfter = -1;
        p->messages.choices = {1, 0}; // Cancel first, then Delete
        p->runner.act = [&](QDialog& d) {
            auto* dialog = qobject_cast<shell::RecoveryDialog*>(&d);
            QCOMPARE(dialog->lstCopies->topLevelItemCount(), 2);
            reasons << dialog->lstCopies->topLevelItem(1)->text(3);
            dialog->lstCopies->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
            recoverable = dialog->cmdRecover->isEnabled();
            dialog->cmdDelete->click(); // cancelled
            QCOMPARE(dialog->lstCopies->topLevelItemCount(), 2);
            dialog->cmdDelete->click();
            rowsAfter = dialog->lstCopies->topLevelItemCount();
            dialog->cmdLater->click();
        };
        p->window->offerRecovery();
        QVERIFY2(reasons.front().contains(t("Копия повреждена: файл обрезан")),
                 qPrintable(reasons.front()));
        QVERIFY(!recoverable);
        QCOMPARE(rowsAfter, 1);
        QCOMPARE(p->messages.offeredChoices.back(), (QStringList{t("Удалить"), t("Отмена")}));
        QCOMPARE(copiesIn(folder), QStringList{both.front()});
        QVERIFY(!p->state.IsDirty);

        // The last one deleted, the dialog closes by itself.
        p->messages.choices = {0};
        p->runner.act = [](QDialog& d) {
            qobject_cast<shell::RecoveryDialog*>(&d)->cmdDelete->click();
        };
        p->window->offerRecovery();
        QVERIFY(copiesIn(folder).isEmpty());
        QVERIFY(!p->state.IsDirty);
    }

    void aFolderThatCannotBeWrittenIsToldOnceInTheStatusBar() {
        writeFile(path("plain-file"), "x");
        auto p = program(path("plain-file") + QStringLiteral("/recovery"));
        edit(*p);
        QTRY_VERIFY(p->window->statusBar()->currentMessage().startsWith(
            t("Копия для восстановления не записана")));
        QVERIFY(p->messages.shown.isEmpty());
        p->window->statusBar()->clearMessage();
        edit(*p, "31");
        QVERIFY(!p->window->autosave()->writeNow(p->window->projectCopyNumber()));
        QVERIFY(p->window->statusBar()->currentMessage().isEmpty());
        QVERIFY(p->messages.shown.isEmpty());
    }
};

// The test's own main (as QTEST_MAIN makes it), which also runs the program
// the killed-program test starts and kills.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // The arguments as the system keeps them: Windows hands main() its own code page.
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 6 && args[1] == QLatin1String("--killed-child"))
        return killedChild(views::str(args[2]), args[3], args[4], args[5]);
    RecoveryTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "recovery_test.moc"
