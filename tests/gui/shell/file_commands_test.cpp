// The File menu's commands: New, Open, Save, Save As, the save-changes
// prompt, the file dialogs and every failure path of loading and saving.
#include "gui_fixture.h"
#include "gui_helpers.h"
#include "model/project_file.h"
#include "shell/file_commands.h"
#include "shell/recent_files.h"
#include "shell/report_printer.h"
#include "views/regime_view.h"
#include "views/results_view.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace brumalo;
using services::MessageAnswer;

namespace {

// A project changed by the user: the room temperature typed as 30.
void edit(GuiProgram& p) {
    p.window->activate(p.views().regime);
    typeAndLeave(p.views().regime->txtRoomTemp, QStringLiteral("30"), p.views().regime->txtRoomHum);
    QVERIFY(p.state.IsDirty);
}

// The reset record as the views show it (showing fills derived fields).
bool isReset(const model::ProjectRecord& r) {
    static const model::ProjectRecord shown = [] {
        GuiProgram fresh(makeReferenceDatabase(tempFolder()));
        return fresh.state.Record;
    }();
    return r == shown;
}

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string m_db;

    // A file's path as the program keeps and shows it (the system's separators).
    QString path(const char* name) const {
        return QDir::toNativeSeparators(m_dir.path() + QLatin1Char('/') + t(name));
    }

private slots:
    void initTestCase() { m_db = makeReferenceDatabase(m_dir); }

    void saveWithoutChangesDoesNothingSaveAsAlwaysWrites() {
        GuiProgram p(m_db);
        auto& files = p.window->files();
        files.fileSave();
        QVERIFY(p.dialogs.titles.isEmpty()); // not even a dialog for the untitled project
        p.dialogs.saveAs = path("as.rcf");
        files.fileSaveAs();
        QCOMPARE(QFileInfo(path("as.rcf")).size(), qint64(model::kRecordSize));
        QCOMPARE(p.dialogs.titles, QStringList{t("Сохранить файл данных как")});
        QCOMPARE(p.dialogs.filters.front(), t("Файлы данных (*.rcf);;Все файлы (*)"));
        QCOMPARE(p.dialogs.suffixes.front(), QStringLiteral("rcf"));
        QCOMPARE(p.dialogs.initials.front(), t("Безымянный"));
        QCOMPARE(p.window->windowTitle(), t("Brumalo 2.0r - ") + path("as.rcf"));
        QVERIFY(!p.state.IsDirty);
        // Save As again writes although nothing changed, and offers the current name.
        QFile::remove(path("as.rcf"));
        files.fileSaveAs();
        QVERIFY(QFile::exists(path("as.rcf")));
        QCOMPARE(p.dialogs.initials.back(), path("as.rcf"));
    }

    void dialogsStartInTheProjectsFolderOrTheLastOneUsed() {
        GuiProgram p(m_db);
        auto& files = p.window->files();
        const QString first = path("first"), second = path("second");
        QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
        files.fileOpen(); // untitled, no folder used yet: the dialog's own choice (cancelled)
        QCOMPARE(p.dialogs.folders.back(), QString());
        p.dialogs.saveAs = first + t("/a.rcf");
        files.fileSaveAs();
        QCOMPARE(p.settings.readIn(t("Recent"), t("Folder")), first);
        p.dialogs.saveAs = second + t("/b.rcf");
        files.fileSaveAs(); // from the project's folder to another
        QCOMPARE(p.dialogs.folders.back(), first);
        files.fileOpen();
        QCOMPARE(p.dialogs.folders.back(), second);
        // Untitled again: the folder last used, for the project and for the PDF.
        files.fileNew();
        files.fileOpen();
        QCOMPARE(p.dialogs.folders.back(), second);
        p.dialogs.saveAs.reset();
        p.window->reports().ExportPdf();
        QCOMPARE(p.dialogs.titles.back(), t("Экспорт в PDF"));
        QCOMPARE(p.dialogs.folders.back(), second);
        // A project opened without the dialog (the command line, a recent
        // file) is a folder used too.
        files.openPath((first + t("/a.rcf")).toStdString());
        files.fileNew();
        files.fileOpen();
        QCOMPARE(p.dialogs.folders.back(), first);
        // A remembered folder since removed: the dialog's own choice again.
        QVERIFY(QDir(first).removeRecursively());
        files.fileOpen();
        QCOMPARE(p.dialogs.folders.back(), QString());
    }

    void savedAndOpenedAgainGivesTheSameProject() {
        GuiProgram p(m_db);
        edit(p);
        p.dialogs.saveAs = path("round.rcf");
        p.window->files().fileSave(); // untitled: asks for a name
        QVERIFY(!p.state.IsDirty);
        const model::ProjectRecord saved = p.state.Record;
        p.window->files().fileNew();
        QVERIFY(isReset(p.state.Record));
        QCOMPARE(p.window->windowTitle(), t("Brumalo 2.0r - Безымянный"));
        p.dialogs.open = path("round.rcf");
        p.window->files().fileOpen();
        QVERIFY(p.state.Record == saved);
        QVERIFY(!p.state.IsDirty);
        QCOMPARE(p.window->windowTitle(), t("Brumalo 2.0r - ") + path("round.rcf"));
        QCOMPARE(p.dialogs.titles.back(), t("Открыть файл данных"));
        QCOMPARE(p.views().regime->txtRoomTemp->text(), t("30 °C"));
        QVERIFY(p.messages.shown.isEmpty());
    }

    void thePromptGuardsNewAndOpen() {
        GuiProgram p(m_db);
        edit(p);
        const model::ProjectRecord edited = p.state.Record;
        // Cancel: nothing happens.
        p.messages.answers = {MessageAnswer::Cancel};
        p.window->files().fileNew();
        QVERIFY(p.state.Record == edited && p.state.IsDirty);
        QCOMPARE(p.messages.shown, QStringList{t("Сохранить изменения в текущем файле?")});
        QCOMPARE(p.messages.icons.back(), services::MessageIcon::Question);
        // No, then a cancelled Open: the project stays, still dirty.
        p.messages.answers = {MessageAnswer::No};
        p.dialogs.open.reset();
        p.window->files().fileOpen();
        QVERIFY(p.state.Record == edited && p.state.IsDirty);
        QCOMPARE(p.state.CurrentFileName, std::string("Безымянный"));
        // Yes on the untitled project, then a cancelled Save As: New is abandoned.
        p.messages.answers = {MessageAnswer::Yes};
        p.dialogs.saveAs.reset();
        p.window->files().fileNew();
        QVERIFY(p.state.Record == edited && p.state.IsDirty);
        // Yes with a name: saved, then New goes on.
        p.messages.answers = {MessageAnswer::Yes};
        p.dialogs.saveAs = path("prompt.rcf");
        p.window->files().fileNew();
        QVERIFY(isReset(p.state.Record) && !p.state.IsDirty);
        QVERIFY(model::readProjectFile(path("prompt.rcf").toStdString()) == edited);
        // No: New drops the changes.
        edit(p);
        p.messages.answers = {MessageAnswer::No};
        p.window->files().fileNew();
        QVERIFY(isReset(p.state.Record));
        QCOMPARE(p.messages.shown.size(), 5);
    }

    void aFailedReadWarnsOnceAndEndsUntitledAndReset() {
        GuiProgram p(m_db);
        edit(p);
        p.messages.answers = {MessageAnswer::No};
        p.dialogs.open = path("missing.rcf");
        p.window->files().fileOpen();
        QCOMPARE(p.messages.shown.size(), 2);
        QVERIFY(p.messages.shown[1].contains(path("missing.rcf")));
        QVERIFY(p.messages.shown[1].contains(t("не найден")));
        QCOMPARE(p.messages.icons.back(), services::MessageIcon::Warning);
        QVERIFY(isReset(p.state.Record) && !p.state.IsDirty);
        QCOMPARE(p.window->windowTitle(), t("Brumalo 2.0r - Безымянный"));
    }

    void aFailedSaveWarnsOnceKeepsTheWorkAndAbandonsThePendingCommand() {
        GuiProgram p(m_db);
        edit(p);
        const model::ProjectRecord edited = p.state.Record;
        const QString nowhere = path("no/such/folder/p.rcf");
        p.dialogs.saveAs = nowhere;
        p.window->files().fileSaveAs();
        QCOMPARE(p.messages.shown.size(), 1);
        QVERIFY(p.messages.shown[0].contains(nowhere));
        QVERIFY(p.state.Record == edited && p.state.IsDirty);
        QCOMPARE(p.state.CurrentFileName, std::string("Безымянный"));
        QCOMPARE(p.window->windowTitle(), t("Brumalo 2.0r - Безымянный*"));
        // From the prompt: the save fails, New does not happen.
        p.messages.answers = {MessageAnswer::Yes};
        p.window->files().fileNew();
        QCOMPARE(p.messages.shown.size(), 3); // the prompt and one warning
        QVERIFY(p.state.Record == edited && p.state.IsDirty);
    }

    void aShortFileOpensWithItsMissingBytesAsZero() {
        const model::RecordBytes full = [] {
            model::ProjectRecord r;
            model::resetRecord(r);
            r.CustomerInfo = "ООО «Север»";
            return model::encodeRecord(r);
        }();
        // Cut inside the customer note: the rest of it reads as NUL characters.
        std::size_t cut = 0;
        {
            model::ProjectRecord probe;
            model::resetRecord(probe);
            probe.CustomerInfo = std::string(model::kInfoWidth, 'x');
            const auto marked = model::encodeRecord(probe);
            while (marked[cut] != 'x')
                ++cut;
        }
        QFile f(path("short.rcf"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(full.data()), static_cast<qint64>(cut + 20));
        f.close();
        GuiProgram p(m_db);
        p.dialogs.open = path("short.rcf");
        p.window->files().fileOpen();
        QCOMPARE(p.messages.shown.size(), 1); // told as damaged, once
        QVERIFY(p.messages.shown[0].contains(QString::number(cut + 20) + t(" байт")));
        QCOMPARE(p.views().results->txtCustomerInfo->toPlainText(), t("ООО «Север»"));
        QCOMPARE(p.views().results->txtProjectInfo->toPlainText(), QString());
    }

    // A file cut short opens with one warning naming its length and the
    // zeros filled in; no NUL character shows anywhere; it is not offered
    // among the recent files.
    void aDamagedFileWarnsOnceShowsNoNulAndIsNotRemembered() {
        model::ProjectRecord saved;
        model::resetRecord(saved);
        const model::RecordBytes whole = model::encodeRecord(saved);
        for (const int length : {0, 100}) {
            const QString file = path("damaged.rcf");
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(reinterpret_cast<const char*>(whole.data()), length);
            f.close();
            GuiProgram p(m_db);
            p.dialogs.open = file;
            p.window->files().fileOpen();
            QCOMPARE(p.messages.shown.size(), 1);
            QCOMPARE(p.messages.icons.back(), services::MessageIcon::Warning);
            QVERIFY(p.messages.shown[0].contains(file));
            QVERIFY(p.messages.shown[0].contains(QString::number(length) + t(" байт")));
            QVERIFY(p.messages.shown[0].contains(t("заполнены нулями")));
            QCOMPARE(p.state.CurrentFileName, file.toStdString()); // opened, all the same
            QStringList texts{p.window->windowTitle()};
            for (auto* w : p.window->findChildren<QLineEdit*>())
                texts << w->text();
            for (auto* w : p.window->findChildren<QPlainTextEdit*>())
                texts << w->toPlainText();
            for (auto* w : p.window->findChildren<QLabel*>())
                texts << w->text();
            for (auto* w : p.window->findChildren<QComboBox*>())
                for (int k = 0; k < w->count(); ++k)
                    texts << w->itemText(k);
            for (const QString& text : texts)
                QVERIFY2(!text.contains(QChar(u'\0')), qPrintable(text));
            QVERIFY(!shell::RecentFiles(p.settings).paths().contains(file));
        }
    }
};

QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
