// The recent files of the File menu and projects dropped onto the window.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/project_file.h"
#include "shell/file_commands.h"
#include "shell/recent_files.h"
#include "views/regime_view.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>

using namespace brumalo;
using services::MessageAnswer;

namespace {

void edit(GuiProgram& p) {
    p.window->activate(p.views().regime);
    typeAndLeave(p.views().regime->txtRoomTemp, QStringLiteral("30"), p.views().regime->txtRoomHum);
}

QMenu* fileMenu(GuiProgram& p) {
    return p.window->findChild<QMenu*>(QStringLiteral("mnuFile"));
}

// The recent entries of the File menu as the user sees it opened, as their paths.
QStringList menuPaths(GuiProgram& p) {
    emit fileMenu(p)->aboutToShow();
    QStringList out;
    for (QAction* a : fileMenu(p)->actions())
        if (p.window->actions().recent.end() !=
            std::find(p.window->actions().recent.begin(), p.window->actions().recent.end(), a))
            out << a->data().toString();
    return out;
}

// The captions of the File menu's items in order, "-" for a separator.
QStringList captions(GuiProgram& p) {
    emit fileMenu(p)->aboutToShow();
    QStringList out;
    for (QAction* a : fileMenu(p)->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Drags a file onto `target` and drops it there; whether the drag was taken.
bool dropOnto(QWidget* target, const QString& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    data.setText(file); // as file managers also offer it
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents(); // the project opens after the drop
    return drop.isAccepted();
}

} // namespace

class RecentFilesTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;

    // A file's path as the program keeps and shows it (the system's separators).
    QString path(const QString& name) const {
        return QDir::toNativeSeparators(m_dir.path() + QLatin1Char('/') + name);
    }

    // A project file saved by a program of its own.
    QString project(const QString& name) {
        GuiProgram p(m_db);
        p.dialogs.saveAs = path(name);
        p.window->files().fileSaveAs();
        return path(name);
    }

private slots:
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    void openAndSaveAsPutTheFileFirstAndKeepFive() {
        GuiProgram p(m_db);
        QVERIFY(menuPaths(p).isEmpty());
        QCOMPARE(captions(p).mid(12), (QStringList{"-", t("В&ыход")}));
        auto& files = p.window->files();
        for (int k = 1; k <= 6; ++k) {
            p.dialogs.saveAs = path(QStringLiteral("p%1.rcf").arg(k));
            files.fileSaveAs();
        }
        const QStringList newestFirst = {
            path(QStringLiteral("p6.rcf")), path(QStringLiteral("p5.rcf")),
            path(QStringLiteral("p4.rcf")), path(QStringLiteral("p3.rcf")),
            path(QStringLiteral("p2.rcf"))};
        QCOMPARE(menuPaths(p), newestFirst);
        // Above "В&ыход", with a line under them.
        QCOMPARE(captions(p).mid(12, 3), (QStringList{"-", QStringLiteral("&1 ") + newestFirst[0],
                                                      QStringLiteral("&2 ") + newestFirst[1]}));
        QCOMPARE(captions(p).mid(18), (QStringList{"-", t("В&ыход")}));
        // Opening one moves it to the top, once.
        p.dialogs.open = path(QStringLiteral("p3.rcf"));
        files.fileOpen();
        QCOMPARE(menuPaths(p).front(), path(QStringLiteral("p3.rcf")));
        QCOMPARE(menuPaths(p).size(), 5);
        QCOMPARE(menuPaths(p).count(path(QStringLiteral("p3.rcf"))), 1);
        // New and a file that cannot be read leave the list alone.
        const QStringList before = menuPaths(p);
        files.fileNew();
        QVERIFY(QDir().mkpath(path(QStringLiteral("folder.rcf"))));
        p.dialogs.open = path(QStringLiteral("folder.rcf"));
        files.fileOpen();
        QCOMPARE(p.messages.shown.size(), 1); // the failed read
        QCOMPARE(menuPaths(p), before);
        // The list lives in the settings store, under a section of its own.
        QCOMPARE(shell::RecentFiles(p.settings).paths(), before);
        QVERIFY(p.settings.values().isEmpty() ||
                !p.settings.values().contains(QStringLiteral("File1")));
    }

    void aRecentFileOpensAfterTheSaveQuestion() {
        const QString file = project(QStringLiteral("recent.rcf"));
        GuiProgram p(m_db);
        shell::RecentFiles(p.settings).add(file);
        edit(p);
        QCOMPARE(menuPaths(p), QStringList{file});
        p.messages.answers = {MessageAnswer::Cancel};
        p.window->actions().recent[0]->trigger();
        QCOMPARE(p.state.CurrentFileName, std::string("Безымянный"));
        p.messages.answers = {MessageAnswer::No};
        p.window->actions().recent[0]->trigger();
        QCOMPARE(QString::fromStdString(p.state.CurrentFileName), file);
        QVERIFY(!p.state.IsDirty);
        QCOMPARE(p.messages.shown, QStringList(2, t("Сохранить изменения в текущем файле?")));
    }

    void aVanishedFileIsDroppedWithANoteAndNothingElseHappens() {
        const QString kept = project(QStringLiteral("kept.rcf"));
        const QString gone = project(QStringLiteral("gone.rcf"));
        GuiProgram p(m_db);
        shell::RecentFiles(p.settings).add(kept);
        shell::RecentFiles(p.settings).add(gone);
        QVERIFY(QFile::remove(gone));
        edit(p);
        const model::ProjectRecord edited = p.state.Record;
        QCOMPARE(menuPaths(p), (QStringList{gone, kept}));
        p.window->actions().recent[0]->trigger();
        QCOMPARE(
            p.messages.shown,
            QStringList{t("Файл «%1» не найден. Он удалён из списка последних файлов.").arg(gone)});
        QCOMPARE(p.messages.icons.back(), services::MessageIcon::Warning);
        QVERIFY(p.state.Record == edited && p.state.IsDirty); // no save question, nothing opened
        QCOMPARE(menuPaths(p), QStringList{kept});
        QCOMPARE(shell::RecentFiles(p.settings).paths(), QStringList{kept});
    }

    void theListSurvivesInTheSettingsFileBesideTheStartupValues() {
        const QString file = m_dir.path() + QStringLiteral("/settings.ini");
        const QString odd = path(t("Проект, версия 2 & копия.rcf"));
        {
            services::IniSettingsStore store(file);
            QVERIFY(!store.write(QStringLiteral("Units"), QStringLiteral("1")));
            shell::RecentFiles recent(store);
            recent.add(path(QStringLiteral("a.rcf")));
            recent.add(odd);
        }
        services::IniSettingsStore again(file);
        QCOMPARE(shell::RecentFiles(again).paths(),
                 (QStringList{odd, path(QStringLiteral("a.rcf"))}));
        QCOMPARE(again.read(QStringLiteral("Units")), QStringLiteral("1"));
        QCOMPARE(again.read(QStringLiteral("File1")), QString());
        GuiProgram p(m_db);
        shell::RecentFiles(p.settings).add(odd);
        QCOMPARE(menuPaths(p), QStringList{odd});
        // A long path is shortened in its middle; "&" is no shortcut mark.
        const QString entry = p.window->actions().recent[0]->text();
        QVERIFY2(entry.startsWith(QStringLiteral("&1 ") + odd.left(3)) &&
                     entry.endsWith(t("2 && копия.rcf")),
                 qPrintable(entry));
        QCOMPARE(p.window->actions().recent[0]->toolTip(), odd);
    }

    void aDroppedProjectOpensAfterTheSaveQuestion() {
        const QString file = project(QStringLiteral("dropped.rcf"));
        GuiProgram p(m_db);
        edit(p);
        auto* field = p.views().regime->txtRoomHum; // a text field takes no project as text
        const QString fieldText = field->text();
        p.messages.answers = {MessageAnswer::Cancel};
        QVERIFY(dropOnto(field, file));
        QCOMPARE(p.state.CurrentFileName, std::string("Безымянный"));
        QCOMPARE(field->text(), fieldText);
        p.messages.answers = {MessageAnswer::No};
        QVERIFY(dropOnto(p.window.get(), file));
        QCOMPARE(QString::fromStdString(p.state.CurrentFileName), file);
        QCOMPARE(menuPaths(p), QStringList{file});
        // Anything but one project file is not taken.
        QFile other(path(QStringLiteral("notes.txt")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QVERIFY(!dropOnto(p.window.get(), other.fileName()));
        QVERIFY(!dropOnto(p.window.get(), path(QStringLiteral("missing.rcf"))));
        QCOMPARE(p.messages.shown.size(), 2);
    }
};

QTEST_MAIN(RecentFilesTest)
#include "recent_files_test.moc"
