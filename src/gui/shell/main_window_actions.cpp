// The main window's menus, toolbar and status bar, and the commands that do
// not belong to the file or print commands: the unit switch, the views, the
// reference editors, help and About.
#include "model/program_files.h"
#include "shell/about_dialog.h"
#include "shell/main_window.h"
#include "shell/main_window_commands.h"
#include "shell/summary_window.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/results_view.h"
#include "views/structure_view.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace brumalo::shell {

namespace {

// The help page of each view, by the view's name; any other place opens the
// contents page.
struct HelpTopic {
    // Compared with the view's object name exactly, in Latin-1.
    const char* view;
    const char* page;
};
constexpr HelpTopic kHelpTopics[] = {
    {"frm1", "structure.html"}, {"frm2", "fenestration.html"},  {"frm3", "regime.html"},
    {"frm4", "results.html"},   {"frmSummary", "summary.html"},
};

// Returns the page listed for the view's object name, so "frm3" gives "regime.html"; a null view,
// or a name not in the table, gives the contents page.
QString helpPageOf(const QWidget* view) {
    if (view != nullptr)
        for (const HelpTopic& topic : kHelpTopics)
            if (view->objectName() == QLatin1String(topic.view))
                return QString::fromLatin1(topic.page);
    return views::qs(model::HelpContentsPage);
}

} // namespace

// Makes one action per row of the command table, in table order, so that m_commands[k] belongs to
// row k; createMenus and createToolBar rely on that index.
void MainWindow::createActions() {
    // Checkable rows join one of two exclusive groups, so checking a unit system or a view
    // unchecks the others in its group.
    auto* choices = new QActionGroup(this); // the unit systems
    auto* viewChoices = new QActionGroup(this);
    for (const CommandRow& row : commandTable()) {
        // A view row is named by its position and title: row.view 0 gives "&1 " followed by the
        // title of kViewNames[0]. Any other row uses its own text.
        const QString text =
            row.view >= 0
                ? QStringLiteral("&%1 %2")
                      .arg(row.view + 1)
                      .arg(QString::fromUtf8(views::kViewNames[static_cast<std::size_t>(row.view)].title))
                : QString::fromUtf8(row.text);
        auto* a = new QAction(text, this);
        if (row.name != nullptr)
            a->setObjectName(QString::fromLatin1(row.name));
        if (row.shortcut != QKeySequence::UnknownKey)
            a->setShortcut(row.shortcut);
        // The extra keys are parsed from the row's string and appended after the main shortcut,
        // skipping any key the action already has.
        if (row.alsoKeys != nullptr) {
            QList<QKeySequence> keys = a->shortcuts();
            for (const QKeySequence& key :
                 QKeySequence::listFromString(QString::fromLatin1(row.alsoKeys)))
                if (!keys.contains(key))
                    keys.push_back(key);
            a->setShortcuts(keys);
        }
        if (row.choice != Choice::None) {
            a->setCheckable(true);
            (row.choice == Choice::Units ? choices : viewChoices)->addAction(a);
        }
        if (row.waitsForWiring)
            a->setEnabled(false);
        // The lambda keeps a reference to the row, so the table's rows must outlive the action.
        connect(a, &QAction::triggered, this, [this, &row] { runCommand(row); });
        // An action in no menu is added to the window itself; otherwise its shortcut would have no
        // widget to work in.
        if (row.menu == MenuPlace::None)
            addAction(a); // its shortcut works anywhere in the window
        // published returns a reference to the matching field of m_actions, which receives the
        // pointer.
        if (row.published != nullptr)
            row.published(m_actions) = a;
        m_commands.push_back(a);
    }
}

void MainWindow::runCommand(const CommandRow& row) {
    commitEditing();
    if (row.view >= 0)
        activate(viewList()[static_cast<std::size_t>(row.view)]);
    else if (row.run != nullptr)
        row.run(*this);
}

// Runs the first row whose toolbar key matches. An unknown key still commits the field being
// edited.
void MainWindow::onToolbarButton(const QString& key) {
    const auto rows = commandTable();
    for (const CommandRow& row : rows)
        if (row.toolbar.key != nullptr && key == QLatin1String(row.toolbar.key)) {
            runCommand(row);
            return;
        }
    commitEditing();
}

void MainWindow::createMenus() {
    const auto rows = commandTable();
    for (const MenuRow& place : kMenus) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(place.title));
        m->setObjectName(QString::fromLatin1(place.name));
        // Opening a menu commits the field being edited before any command.
        connect(m, &QMenu::aboutToShow, this, &MainWindow::commitEditing);
        QMenu* sub = nullptr;
        // Rows go in table order. Consecutive rows with the same submenu title share one submenu,
        // and a new one opens when the title differs from the last submenu made in this menu. For
        // rows A, then B (submenu "X", starts a group), then C (submenu "X"), the menu reads A, a
        // separator, then X holding B and C.
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (rows[k].menu != place.place)
                continue;
            const bool inSub = rows[k].submenu != nullptr;
            const bool newSub =
                inSub && (sub == nullptr || sub->title() != QString::fromUtf8(rows[k].submenu));
            // Inside a submenu already open, a row starting a group adds no separator; the
            // separator goes in the outer menu only before a new submenu.
            if (rows[k].startsGroup && (!inSub || newSub))
                m->addSeparator();
            if (newSub)
                sub = m->addMenu(QString::fromUtf8(rows[k].submenu));
            (inSub ? sub : m)->addAction(m_commands[k]);
        }
        if (place.place == MenuPlace::File)
            createRecentMenu(m);
    }
}

void MainWindow::createToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Панель инструментов"));
    m_toolBar->setObjectName(QStringLiteral("tbrToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // A command's button: its own text and key, the command's state.
    const auto rows = commandTable();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const ToolbarPlace& place = rows[k].toolbar;
        if (place.key == nullptr)
            continue;
        // Each button is an action of its own. It mirrors the command's enabled state and runs the
        // command by key through onToolbarButton.
        auto* b = new QAction(QString::fromUtf8(place.text), this);
        const QString key = QString::fromLatin1(place.key);
        b->setObjectName(key);
        if (place.icon != nullptr)
            b->setIcon(place.icon());
        b->setEnabled(m_commands[k]->isEnabled());
        connect(m_commands[k], &QAction::enabledChanged, b, &QAction::setEnabled);
        connect(b, &QAction::triggered, this, [this, key] { onToolbarButton(key); });
        if (place.startsGroup)
            m_toolBar->addSeparator();
        m_toolBar->addAction(b);
        m_actions.toolbar.push_back(b);
    }
    // Called after the buttons are connected, so their mirrored state follows whatever the Undo
    // and Redo commands are given here.
    updateUndoActions();
    // A press anywhere on the toolbar, a button or its empty area, commits
    // the field being edited.
    m_toolBar->installEventFilter(this);
    // The tool buttons exist only after addAction, so the filter is installed once all of them are
    // added.
    for (QToolButton* b : m_toolBar->findChildren<QToolButton*>())
        b->installEventFilter(this);
}

// Only presses on the toolbar or its direct children commit the field; the event is always passed
// on, never consumed.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && m_toolBar != nullptr &&
        (watched == m_toolBar || watched->parent() == m_toolBar))
        commitEditing();
    return QMainWindow::eventFilter(watched, event);
}

// An empty function disables the command. The action in m_actions.edit must already have been
// published by createActions.
void MainWindow::setEditorCommand(Editor editor, std::function<void()> command) {
    const auto k = static_cast<std::size_t>(editor);
    m_editors[k] = std::move(command);
    m_actions.edit[k]->setEnabled(static_cast<bool>(m_editors[k]));
}

void MainWindow::runEditor(Editor editor) {
    const auto k = static_cast<std::size_t>(editor);
    // An editor not wired does nothing, and the summaries are not run again.
    if (!m_editors[k])
        return;
    m_editors[k]();
    // The reference data may have changed under the summaries' rooms.
    for (SummaryWindow* summary : summaries())
        summary->rerunAll();
}

// The page path is the help folder in the program folder joined with the view's page. A failure
// from the viewer is shown as a warning with its message.
void MainWindow::showHelp(QWidget* view) {
    const std::string folder = model::inProgramFolder(m_ctx.state.AppPath, model::HelpFolder);
    const std::string page = model::inProgramFolder(folder, views::str(helpPageOf(view)));
    if (auto failure = m_services.help.showPage(views::qs(page)))
        m_ctx.warn(views::str(*failure));
}

void MainWindow::showAbout() {
    AboutDialog about(this);
    m_services.runner.run(about);
}

} // namespace brumalo::shell
