#pragma once
// The summary window: one room summary (a ".rcs" file) in its own child
// window of the main window.
//
// Data flow: the summary (summary::Summary: the file's contents, the results
// table of its rooms and their path rules) is what the window edits and
// saves; the model shows its table. The window is the layout, the dialogs and
// the wiring: each command is one of the summary's operations, after which
// the table is shown anew and the title follows the changed state.
//
// Always current: the rooms are run when the summary opens, when a listed
// project file changes on disk (services::FileWatch tells which), when the
// main window saves a listed room (roomSaved) and, all of them, when the unit
// system changes or a reference editor has been used (rerunAll).

#include "services/file_dialogs.h"
#include "services/file_watch.h"
#include "services/settings_store.h"
#include "shell/document_commands.h"
#include "shell/document_lock.h"
#include "summary/summary.h"
#include "summary/summary_report.h"
#include "views/view_context.h"

#include <QWidget>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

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
    // Runs the window's own dialogs (frmChangeRooms); none: they are not offered.
    std::function<int(QDialog&)> runDialog;
};

class SummaryWindow final : public QWidget, private Document {
    Q_OBJECT
public:
    SummaryWindow(views::ViewContext& ctx, services::FileDialogs& dialogs, DialogFolders& folders,
                  SummaryHost host, QWidget* parent = nullptr);
    ~SummaryWindow() override;

    // Reads a summary file and runs its rooms; false (after a warning) when
    // it cannot be read, or when the user cancelled the question about a
    // file another program holds. Lines not understood are told once and
    // kept. The summary holds the lock of its own file, never of its rooms'.
    bool open(const QString& path);
    // A summary recovered from its recovery copy (summary_window_recovery.cpp):
    // the file text under its own path (none: untitled), shown changed;
    // nothing is written to its file until it is saved. False (after a
    // warning) when the text is not a summary, or when the user cancelled
    // the question about a file another program holds.
    bool restore(const std::string& text, const std::optional<std::string>& file);
    // The summary's file ("" while it has no name) and whether it changed.
    [[nodiscard]] QString path() const;
    [[nodiscard]] bool isDirty() const override { return m_summary.isDirty(); }
    // "Сводка по помещениям — offices.rcs*", " (только чтение)" after it
    // for a summary opened read-only.
    [[nodiscard]] QString title() const;

    // The save question for the summary's own changes; true = go on.
    bool querySave();
    // Save (Save As while it has no name) and Save As, the commands every
    // document shares; true when saved. A save that fails keeps everything
    // as it was, changed.
    bool save();
    bool saveAs();
    bool saveTo(const QString& path) { return writeTo(path); }

    // The list edited: files added at the end (those already listed are
    // skipped, with a note), every ".rcf" of a folder in name order, the
    // selected rooms removed, the selected room moved one place up (-1) or
    // down (+1) in the summary's own order.
    void addFiles(const QStringList& paths);
    void addFolder(const QString& folder);
    void removeSelected();
    void moveSelected(int step);
    // "Дублировать": the selected room's file copied beside it and listed
    // after it.
    void duplicateSelected();
    // "Изменить у выбранных...": one input set in every selected room's file
    // (frmChangeRooms shows each room's old and new value first).
    void changeSelected();
    // The factor field's handling: a number 0.1 … 1.0 ("." or ","); another
    // text is refused in words and the old factor stays. True when taken.
    bool setFactorText(const QString& text);

    // Undo and redo of the summary's last edit (or the next one), the table
    // shown anew; false when there was none.
    bool undo();
    bool redo();
    [[nodiscard]] const summary::Summary& summary() const { return m_summary; }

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
    [[nodiscard]] const summary::SummaryTable& table() const { return m_summary.table(); }
    [[nodiscard]] const summary::Document& document() const { return m_summary.document(); }
    [[nodiscard]] views::SummaryModel& model() const { return *m_model; }

    QTableView* tblRooms = nullptr;
    QLineEdit* txtFactor = nullptr;
    QLabel* lblSystemLoad = nullptr;
    QPushButton* cmdAddFiles = nullptr;
    QPushButton* cmdAddFolder = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdDuplicate = nullptr;
    QPushButton* cmdChange = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdSaveAs = nullptr;
    QPushButton* cmdExport = nullptr; // with the menu of the exports
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdPreview = nullptr;
    QPushButton* cmdClose = nullptr;

signals:
    // The title changed (a name, a change, a save), or what can be undone.
    void titleChanged();
    // The summary's content was edited (each edit; the autosave follows).
    void contentEdited();
    // The close button: the child window closes (and asks to save).
    void closeRequested();

private:
    // The summary as a document.
    [[nodiscard]] bool hasName() const override { return m_summary.file().path.has_value(); }
    [[nodiscard]] QWidget* dialogParent() override { return this; }
    [[nodiscard]] QString saveQuestion() const override;
    [[nodiscard]] std::optional<QString> chooseName() override;
    bool writeTo(const QString& path) override;
    [[nodiscard]] QString name() const override { return path(); }
    [[nodiscard]] FailedSave failedSave() const override { return FailedSave::KeepAll; }
    [[nodiscard]] DocumentLock* lock() override { return &m_lock; }

    // "Без имени": the summary's name while it has none.
    static const QString kUntitled;

    void buildLayout(); // in summary_window_layout.cpp
    // The table made anew for the unit system, every room run.
    void rebuild(std::int16_t units);
    // The summary's table (a new one) shown by a new model.
    void showNewTable();
    // After the rows changed in number or order (refresh) or only in their
    // figures (updated): the model, the system-load line, the buttons.
    void showTable(bool reset);
    // An edit was made: the title and the Undo command follow.
    void edited();
    // Undo (back) or redo.
    bool step(bool back);
    void updateButtons();
    // The columns as wide as their cells and heading lines.
    void fitColumns();
    // Watches the rooms' files and folders.
    void watchRooms();
    // The rooms of these files run again.
    void runRooms(const QStringList& files);
    [[nodiscard]] QString startFolder() const;
    // The save dialog of an export (Excel or CSV), then the export.
    void exportWithDialog(bool xlsx);
    // The table rows selected in the view, in the summary's order.
    [[nodiscard]] std::vector<std::size_t> selectedRows() const;

    views::ViewContext& m_ctx;
    services::FileDialogs& m_dialogs;
    DialogFolders& m_folders;
    SummaryHost m_host;
    summary::Summary m_summary;
    // The table the model shows, kept until the model showing it is gone.
    std::shared_ptr<summary::SummaryTable> m_shown;
    views::SummaryModel* m_model = nullptr;
    bool m_inFactor = false;
    services::FileWatch m_watch;
    DocumentLock m_lock;
};

} // namespace brumalo::shell
