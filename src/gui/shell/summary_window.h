#pragma once
// The summary window: one room summary (a ".rcs" file) in its own child
// window of the main window.
//
// Data flow: the document (summary::Document: the rooms with their labels
// and stored paths, the factor, the lines kept from the file) is what the
// window edits and saves; the table (summary::SummaryTable) holds one row a
// room in the same order, each run through the one path from a project to
// its results; the model shows the table. Every edit changes the document
// and the table together (adding runs the new rooms only, a label or the
// order runs nothing), marks the summary changed and shows the totals anew.
//
// Always current: the rooms are run when the summary opens, when a listed
// project file changes on disk (a watcher on the files and on their folders,
// so a file replaced by an atomic save, or one that appears where a missing
// one was expected, is seen; the changes are gathered for a moment (10 ms),
// and a room is run again only when its file's size or time changed), when the
// main window saves a listed room (roomSaved) and, all of them, when the unit
// system changes or a reference editor has been used (rerunAll).
//
// While the summary has no name its rooms are stored with absolute paths;
// saving it under a name (or under another folder) stores them relative to
// its folder. A save that fails keeps everything as it was, changed.

#include "services/file_dialogs.h"
#include "services/settings_store.h"
#include "summary/summary_file.h"
#include "summary/summary_report.h"
#include "summary/summary_table.h"
#include "views/view_context.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace brumalo::views {
class SummaryModel;
}

namespace brumalo::shell {

class DialogFolders;

// What the window asks of the program around it.
struct SummaryHost {
    // Opens a room's project in the main window (the host asks to save the
    // current project first).
    std::function<void(const std::string& path)> openRoom;
    // The summary was opened or saved under this name (the recent files).
    std::function<void(const QString& path)> fileUsed;
    // The print commands of the printed summary; a command left unset is
    // disabled.
    std::function<void(const summary::SummaryReport&)> print;
    std::function<void(const summary::SummaryReport&)> preview;
    // `untitledName`: the PDF's name for a summary not saved yet.
    std::function<void(const summary::SummaryReport&, const QString& untitledName)> exportPdf;
};

class SummaryWindow final : public QWidget {
    Q_OBJECT
public:
    SummaryWindow(views::ViewContext& ctx, services::FileDialogs& dialogs, DialogFolders& folders,
                  SummaryHost host, QWidget* parent = nullptr);
    ~SummaryWindow() override;

    // Reads a summary file and runs its rooms; false (after a warning) when
    // it cannot be read. Lines not understood are told once and kept.
    bool open(const QString& path);
    // The summary's file ("" while it has no name) and whether it changed.
    [[nodiscard]] const QString& path() const { return m_path; }
    [[nodiscard]] bool isDirty() const { return m_dirty; }
    // "Сводка по помещениям — offices.rcs*".
    [[nodiscard]] QString title() const;

    // The save question for the summary's own changes; true = go on.
    bool querySave();
    // Save (Save As while it has no name) and Save As; true when saved.
    bool save();
    bool saveAs();
    bool saveTo(const QString& path);

    // The list edited: files added at the end (those already listed are
    // skipped, with a note), every ".rcf" of a folder in name order, the
    // selected rooms removed, the selected room moved one place up (-1) or
    // down (+1) in the summary's own order.
    void addFiles(const QStringList& paths);
    void addFolder(const QString& folder);
    void removeSelected();
    void moveSelected(int step);
    // The factor field's handling: a number 0.1 … 1.0 ("." or ","); another
    // text is refused in words and the old factor stays. True when taken.
    bool setFactorText(const QString& text);

    void setUnits(std::int16_t units);
    // Every room run again (the reference data changed).
    void rerunAll();
    // The main window saved this project file: its rows run again.
    void roomSaved(const QString& path);
    // Some rooms' files or folders changed on disk (the watcher's paths):
    // the rooms among them whose file's size or time changed run again.
    void filesChanged(const QStringList& paths);
    // Double click on a room: a room whose file cannot be read says why,
    // any other opens in the main window.
    void openRoomAt(int viewRow);
    // The warnings of the room at a view row, in a message.
    void showWarningsAt(int viewRow);

    // The exports with their dialogs, and without (true when written).
    void exportXlsx();
    void exportCsv();
    bool exportTo(const QString& path, bool xlsx);

    // The rooms in the order shown, for printing.
    [[nodiscard]] summary::SummaryReport report() const;
    [[nodiscard]] const summary::SummaryTable& table() const { return *m_table; }
    [[nodiscard]] const summary::Document& document() const { return m_doc; }
    [[nodiscard]] views::SummaryModel& model() const { return *m_model; }

    QTableView* tblRooms = nullptr;
    QLineEdit* txtFactor = nullptr;
    QLabel* lblSystemLoad = nullptr;
    QPushButton* cmdAddFiles = nullptr;
    QPushButton* cmdAddFolder = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdSaveAs = nullptr;
    QToolButton* cmdExport = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdClose = nullptr;

signals:
    // The title changed (a name, a change, a save).
    void titleChanged();
    // The close button: the child window closes (and asks to save).
    void closeRequested();

private:
    void buildLayout();
    // The room's project file as the program opens it (absolute).
    [[nodiscard]] std::string absoluteRoom(const summary::Room& room) const;
    // The document's rooms with their absolute paths, for the table.
    [[nodiscard]] std::vector<summary::RoomRef> roomRefs() const;
    // The table made anew for the unit system, every room run.
    void rebuild(std::int16_t units);
    // After the rows changed in number or order (refresh) or only in their
    // figures (updated): the model, the system-load line, the buttons.
    void showTable(bool reset);
    void changed();
    void updateButtons();
    // The columns as wide as their cells and heading lines.
    void fitColumns();
    // Watches the rooms' files and folders; files whose state changed run again.
    void watchRooms();
    void onWatched(const QString& path);
    void runChangedRooms();
    [[nodiscard]] QString startFolder() const;
    // The save dialog of an export (Excel or CSV), then the export.
    void exportWithDialog(bool xlsx);
    // The table rows selected in the view, in the summary's order.
    [[nodiscard]] std::vector<std::size_t> selectedRows() const;

    views::ViewContext& m_ctx;
    services::FileDialogs& m_dialogs;
    DialogFolders& m_folders;
    SummaryHost m_host;
    summary::Document m_doc;
    QString m_path;
    bool m_dirty = false;
    std::unique_ptr<summary::SummaryTable> m_table;
    views::SummaryModel* m_model = nullptr;
    bool m_inFactor = false;

    // What a room's file was when last run: size and time of change, or
    // none when it could not be found.
    struct FileState {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        bool operator==(const FileState&) const = default;
    };
    [[nodiscard]] static FileState stateOf(const QString& path);
    QFileSystemWatcher m_watcher;
    std::map<QString, FileState> m_seen; // by the row's path
    QTimer m_changes;                    // gathers the watcher's signals
    QSet<QString> m_pending;             // the paths they named
};

} // namespace brumalo::shell
