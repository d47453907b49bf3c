#pragma once
// The main window frmMain: a multiple-document area holding the four views
// as maximised child windows without a close box, with the menus "&Файл",
// "&Правка", "&Вид", "&Окно" and "&Справка", the toolbar of eight buttons and
// the status bar.
//
// Start-up: the views load (fixed lists, then picklists), the stored unit
// system is applied, the project is reset to an untitled one and every view
// is refreshed; the window then takes the views' natural size, as far as the
// screen allows, centred on it. Only the view in front is built before the
// window's first paint; the other three are built, loaded and shown right
// after it, or at once when something needs them first (their tab, a
// command, views()); their tabs are there from the start. Restored for the
// first time, the window takes the natural size of all four. In a smaller
// window a view gives way down to its least size (the lists narrower, the
// results' chart under the tables) and scrolls only beyond that.
//
// Every menu and toolbar command first commits the field being edited (the
// focus leaves it and comes back, so it clamps its value): on opening a
// menu, on a mouse press anywhere on the toolbar, and in the command itself
// for keyboard shortcuts. File commands go to FileCommands, print commands
// to ReportPrinter. Closing asks to save, stores the unit system, closes the
// help and ends the program. The File menu also lists the recent files, and
// a project file dropped onto the window opens as they do, after the save
// question.

#include "model/recovery_store.h"
#include "roomimport/import_file.h"
#include "services/dialog_runner.h"
#include "services/file_dialogs.h"
#include "services/help_viewer.h"
#include "services/lazy_printer.h"
#include "services/report_engine.h"
#include "services/settings_store.h"
#include "views/refresh.h"
#include "views/results_view.h"
#include "views/view_context.h"

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QAction;
class QMenu;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;

namespace brumalo::shell {

class Autosave;
class DialogFolders;
class FileCommands;
class RecentFiles;
class PrintCommands;
struct CommandRow;
class ReportPrinter;
class SummaryWindow;

// The dialogs, the report engine, the printer, the settings store and the
// help viewer the window works with.
struct Services {
    services::FileDialogs& dialogs;
    services::ReportEngine& engine;
    services::LazyPrinter& printer;
    services::SettingsStore& settings;
    services::HelpViewer& help;
    services::DialogRunner& runner;
};

// The reference editors of the menu "&Правка".
enum class Editor { Isol, Fen, City };

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(views::ViewContext& ctx, Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Loads the project views, shows an untitled, reset project and gives
    // the window its size and place.
    void start();
    // The unit switch of the menu (0 international, 1 American).
    void setUnits(std::int16_t units);
    // Before a menu or toolbar command: the focus leaves the field being
    // edited and comes back, so the field clamps its value first.
    void commitEditing();
    // Brings a view to the front and makes it the active window.
    void activate(QWidget* view);
    // The view in front, or null.
    [[nodiscard]] QWidget* activeView() const;

    // Wires an editor command of "&Правка" and enables it; the command
    // runs after the field being edited is committed.
    void setEditorCommand(Editor editor, std::function<void()> command);
    // A toolbar button's action, by its key ("New" … "Report"); a key not on
    // the toolbar does nothing.
    void onToolbarButton(const QString& key);
    // Undo (back) or Redo of the document in front: the project's edit is
    // put back in the record, shown in its view with its field focused, and
    // calculated; a summary's in its table.
    void undoEdit(bool back);
    // The summary whose window is in front, or null when the project is.
    [[nodiscard]] SummaryWindow* summaryInFront() const;
    // Opens the help page of a view (the contents page for none).
    void showHelp(QWidget* view);
    void showAbout();

    // Every view, those behind the first one built now if they were not yet.
    [[nodiscard]] views::Views& views();
    // The views as built so far: those behind the first one are null until
    // built (for wiring that must not build them).
    [[nodiscard]] views::Views& viewsSoFar() { return m_views; }
    // Builds the views behind the first one, loads their lists and shows the
    // project in them, when that was not done yet.
    void buildViews();
    [[nodiscard]] ReportPrinter& reports() { return *m_reports; }
    [[nodiscard]] FileCommands& files() { return *m_files; }
    [[nodiscard]] QMdiArea* mdiArea() const { return m_mdi; }
    [[nodiscard]] QToolBar* toolBar() const { return m_toolBar; }
    [[nodiscard]] QMdiSubWindow* subWindowOf(QWidget* view) const;
    // Opens a project file and shows it (a file that cannot be read or shown
    // ends, after a warning, as an untitled, reset project).
    void openProject(const std::string& path);
    // A recent file of the File menu: one that is gone is dropped from the
    // list with a note; otherwise it opens as Open does, after the save question.
    void openRecent(const QString& path);
    // A project file dropped onto the window opens after the save question.
    void openDropped(const QString& path);
    // The room summaries (main_window_summary.cpp): a new, untitled one; a
    // summary file opened in its own window (brought to the front when it is
    // open already; null when it cannot be read); the open ones.
    SummaryWindow* newSummary();
    SummaryWindow* openSummary(const QString& path);
    [[nodiscard]] std::vector<SummaryWindow*> summaries() const;
    // Recovery copies of the project and the summaries while they have
    // unsaved changes, written to `folder` (empty: none), the copies left by
    // a program that ended without saving offered for recovery, and the
    // interval's setting (main_window_recovery.cpp).
    void startAutosave(const std::string& folder);
    // frmRecovery with the copies left over, when there are any. A project
    // recovered replaces the current one (after the save question): of
    // several, the newest; the others stay for the next start. Each summary
    // recovered opens in a window of its own.
    void offerRecovery();
    // "Параметры...": frmOptions, the autosave interval.
    void showOptions();
    // Файл → Импорт помещений: a building model's or a room schedule's rooms
    // previewed, then written as project files listed in a new summary,
    // which opens.
    void importRooms(roomimport::Source source);
    [[nodiscard]] Autosave* autosave() const { return m_autosave.get(); }
    // The project's number in the autosave.
    [[nodiscard]] int projectCopyNumber() const { return m_projectCopy; }
    // Renders each view to "<dir>/<name>.png" and the report to
    // "<dir>/report.pdf"; false when a file cannot be written.
    bool saveScreenshots(const QString& dir);
    // The size the window takes when the screen has room: the largest view
    // built so far at its natural size, with the menus, toolbar, tabs and
    // status bar.
    [[nodiscard]] QSize naturalSize() const;
    // The four views in the order of their tabs, the menu "&Окно" and the
    // toolbar: structure, fenestration, regime, results (built if they were
    // not yet).
    [[nodiscard]] std::array<QWidget*, 4> viewList();

    struct Actions {
        QAction* fileNew = nullptr;
        QAction* fileOpen = nullptr;
        QAction* fileSave = nullptr;
        QAction* fileSaveAs = nullptr;
        QAction* summaryNew = nullptr;
        QAction* summaryOpen = nullptr;
        QAction* importModel = nullptr;
        QAction* importSchedule = nullptr;
        QAction* print = nullptr;
        QAction* preview = nullptr;
        QAction* exportPdf = nullptr;
        QAction* exit = nullptr;
        // Undo and Redo of the document in front (the project, or the
        // summary whose window is active), named after the edit.
        QAction* undo = nullptr;
        QAction* redo = nullptr;
        std::array<QAction*, 3> edit{}; // by Editor
        QAction* options = nullptr;
        std::array<QAction*, 2> mnuUnitsOption{};
        std::array<QAction*, 4> showView{};
        QAction* helpContents = nullptr;
        QAction* helpAbout = nullptr;
        QAction* contextHelp = nullptr; // F1
        std::vector<QAction*> toolbar;  // left to right
        // The recent files, newest first, and the line under them: in the
        // File menu above "В&ыход" only while used.
        std::array<QAction*, 5> recent{};
        QAction* recentSeparator = nullptr;
    };
    [[nodiscard]] const Actions& actions() const { return m_actions; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    // Every command of the window, one row each (main_window_commands.cpp).
    static std::span<const CommandRow> commandTable();
    // A command runs after the field being edited is committed.
    void runCommand(const CommandRow& row);
    // An editor of "&Правка", when wired; the summaries run their rooms again.
    void runEditor(Editor editor);
    // The child window of a view, its scroll area empty until the view is built.
    QMdiSubWindow* addViewWindow(const views::ViewName& name);
    void placeView(QMdiSubWindow* sub, QWidget* view);
    // The lists of the views behind the first one from the tables start()
    // read, and the print record it opened.
    void fillViewsBehind();
    // The caption, marked "*" while the project has unsaved changes.
    void updateCaption();
    // The Undo and Redo commands name what they would do, for the document
    // in front; disabled when there is nothing.
    void updateUndoActions();
    // Brings the control of a project field to the front and focuses it.
    void focusField(const model::FieldRef& field);
    void onSubWindowActivated(QMdiSubWindow* sub);
    void markActiveView();
    // Shows a child brought to the front maximised, as every child of the area is.
    void keepMaximised(QMdiSubWindow* sub);
    void storeUnits();
    // The recent files and dropped projects (main_window_recent.cpp).
    void createRecentMenu(QMenu* file);
    void updateRecentMenu();
    // The summaries' part of the window (main_window_summary.cpp).
    SummaryWindow* addSummary();
    void openSummaryCommand();
    // Every summary asked to save its changes; false when one was cancelled.
    bool querySaveSummaries();
    // A project opened from a summary, after the save question.
    void openRoomOfSummary(const std::string& path);
    // The recovery's part of the window (main_window_recovery.cpp): a new
    // summary window's copies, a copy's document shown again.
    void watchSummary(SummaryWindow* summary);
    void recoverProject(const model::RecoveryEntry& entry);
    void recoverSummary(const model::RecoveryEntry& entry);
    // The recovered document's own copy written, then the old one removed.
    void takeOver(int document, const model::RecoveryEntry& entry);
    // "<dir>/mnuFile.png": the File menu opened, with its recent files.
    bool saveFileMenuScreenshot(const QString& dir);
    // "<dir>/mnuEdit.png": the Edit menu naming an edit of the wall height,
    // which is then undone.
    bool saveEditMenuScreenshot(const QString& dir);

    views::ViewContext& m_ctx;
    Services m_services;
    std::unique_ptr<DialogFolders> m_folders;
    std::unique_ptr<PrintCommands> m_printing;
    std::unique_ptr<ReportPrinter> m_reports;
    std::unique_ptr<FileCommands> m_files;
    std::unique_ptr<RecentFiles> m_recent;
    std::unique_ptr<Autosave> m_autosave;
    int m_projectCopy = 0; // the project's number in the autosave
    QMenu* m_fileMenu = nullptr;
    views::Views m_views;
    QMdiArea* m_mdi;
    QToolBar* m_toolBar = nullptr;
    Actions m_actions;
    std::vector<QAction*> m_commands; // by row of the command table
    std::array<std::function<void()>, 3> m_editors;
    QString m_caption;
    // The views' child windows in the order of their tabs, there from the
    // start. The views behind the first one are built just after the
    // window's first paint, or when first needed, whichever comes first:
    // building, measuring and showing their some hundred widgets each is
    // nothing the first paint need wait for.
    std::array<QMdiSubWindow*, 4> m_viewWindows{};
    bool m_buildPosted = false;
    bool m_started = false; // start() has loaded the lists and shown the project
    // The print record opened by start() for a results view not built yet.
    views::ResultsView::OpenedPrintRecord m_printRecord;
    // The natural size the window was given at the start, of the views built
    // then; restored for the first time, it takes that of all four.
    QSize m_startSize;
    QSize m_startWindowSize; // the window's size restored, as start() left it
    bool m_fitOnRestore = false;
};

} // namespace brumalo::shell
