// The main window's menus, toolbar and status bar, and the commands that do
// not belong to the file or print commands: the unit switch, the views, the
// reference editors, help and About.
#include "model/program_files.h"
#include "shell/about_dialog.h"
#include "shell/file_commands.h"
#include "shell/main_window.h"
#include "shell/program_icons.h"
#include "shell/report_printer.h"
#include "shell/summary_window.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/results_view.h"
#include "views/structure_view.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace brumalo::shell {

namespace {

// The toolbar, left to right: the text shown on each button and the key its
// click is dispatched on.
struct ToolbarButton {
    const char* text;
    const char* key;
};
constexpr ToolbarButton kToolbarButtons[] = {
    {"Новый", "New"},    {"Открыть", "Open"},          {"Сохранить", "Save"},
    {"Печать", "Print"}, {"Ограждения", "Enclosures"}, {"Проёмы", "Fenestration"},
    {"Режим", "Regime"}, {"Расчёт", "Report"},
};
static_assert(std::size(kToolbarButtons) == 8);

// The help page of each view, by the view's name; any other place opens the
// contents page.
struct HelpTopic {
    const char* view;
    const char* page;
};
constexpr HelpTopic kHelpTopics[] = {
    {"frm1", "structure.html"}, {"frm2", "fenestration.html"},  {"frm3", "regime.html"},
    {"frm4", "results.html"},   {"frmSummary", "summary.html"},
};

QString helpPageOf(const QWidget* view) {
    if (view != nullptr)
        for (const HelpTopic& topic : kHelpTopics)
            if (view->objectName() == QLatin1String(topic.view))
                return QString::fromLatin1(topic.page);
    return views::qs(model::HelpContentsPage);
}

} // namespace

QAction* MainWindow::command(const QString& text, const QString& name, std::function<void()> run) {
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, run = std::move(run)] {
        commitEditing();
        run();
    });
    return a;
}

void MainWindow::createActions() {
    auto& a = m_actions;
    a.fileNew = command(QStringLiteral("&Новый"), QStringLiteral("mnuFileNew"),
                        [this] { m_files->fileNew(); });
    a.fileNew->setShortcut(QKeySequence::New);
    a.fileOpen = command(QStringLiteral("&Открыть..."), QStringLiteral("mnuFileOpen"),
                         [this] { m_files->fileOpen(); });
    a.fileOpen->setShortcut(QKeySequence::Open);
    a.fileSave = command(QStringLiteral("&Сохранить"), QStringLiteral("mnuFileSave"),
                         [this] { m_files->fileSave(); });
    a.fileSave->setShortcut(QKeySequence::Save);
    a.fileSaveAs = command(QStringLiteral("Сохранить &Как..."), QStringLiteral("mnuFileSaveAs"),
                           [this] { m_files->fileSaveAs(); });
    a.summaryNew = command(QStringLiteral("Новая с&водка"), QStringLiteral("mnuFileSummaryNew"),
                           [this] { newSummary(); });
    a.summaryOpen = command(QStringLiteral("Открыть сво&дку..."),
                            QStringLiteral("mnuFileSummaryOpen"), [this] { openSummaryCommand(); });
    a.print = command(QStringLiteral("&Печать"), QStringLiteral("mnuFilePrint"),
                      [this] { m_reports->PrintReport(); });
    a.print->setShortcut(QKeySequence::Print);
    a.preview =
        command(QStringLiteral("Пр&едварительный Просмотр..."), QStringLiteral("mnuFilePrintSetup"),
                [this] { m_reports->PreviewReport(); });
    a.exportPdf = command(QStringLiteral("Экспорт в PDF..."), QStringLiteral("mnuFileExportPdf"),
                          [this] { m_reports->ExportPdf(); });
    a.exit = command(QStringLiteral("В&ыход"), QStringLiteral("mnuFileExit"), [this] { close(); });

    // The reference editors: disabled until wired with setEditorCommand.
    const char* editors[][2] = {{"&Теплоизоляция...", "mnuEditIsol"},
                                {"&Заполнение проёма...", "mnuEditFen"},
                                {"&Город...", "mnuEditCity"}};
    for (std::size_t k = 0; k < a.edit.size(); ++k) {
        a.edit[k] = command(QString::fromUtf8(editors[k][0]), QString::fromLatin1(editors[k][1]),
                            [this, k] {
                                if (!m_editors[k])
                                    return;
                                m_editors[k]();
                                // The reference data may have changed under
                                // the summaries' rooms.
                                for (SummaryWindow* summary : summaries())
                                    summary->rerunAll();
                            });
        a.edit[k]->setEnabled(false);
    }

    auto* units = new QActionGroup(this);
    const char* unitTexts[] = {"&Международные единицы", "&Американские единицы"};
    for (int i = 0; i < 2; ++i) {
        QAction* u =
            command(QString::fromUtf8(unitTexts[i]), QStringLiteral("mnuUnitsOption(%1)").arg(i),
                    [this, i] { setUnits(static_cast<std::int16_t>(i)); });
        u->setCheckable(true);
        units->addAction(u);
        a.mnuUnitsOption[static_cast<std::size_t>(i)] = u;
    }

    auto* windows = new QActionGroup(this);
    QWidget* viewsInOrder[] = {m_views.structure, m_views.fenestration, m_views.regime,
                               m_views.results};
    for (int k = 0; k < 4; ++k) {
        QWidget* view = viewsInOrder[k];
        QAction* w =
            new QAction(QStringLiteral("&%1 %2").arg(k + 1).arg(view->windowTitle()), this);
        w->setCheckable(true);
        windows->addAction(w);
        connect(w, &QAction::triggered, this, [this, view] {
            commitEditing();
            activate(view);
        });
        a.showView[static_cast<std::size_t>(k)] = w;
    }

    a.helpContents = command(QStringLiteral("&Содержание"), QStringLiteral("mnuHelpContents"),
                             [this] { showHelp(nullptr); });
    a.helpAbout = command(QStringLiteral("&О Программе..."), QStringLiteral("mnuHelpAbout"),
                          [this] { showAbout(); });
    a.contextHelp = command(QStringLiteral("Справка"), QStringLiteral("F1"),
                            [this] { showHelp(activeView()); });
    a.contextHelp->setShortcut(QKeySequence::HelpContents);
    addAction(a.contextHelp);

    // The toolbar's buttons, each dispatched on its key.
    m_toolbarCommands = {
        {QStringLiteral("New"), [this] { m_files->fileNew(); }},
        {QStringLiteral("Open"), [this] { m_files->fileOpen(); }},
        {QStringLiteral("Save"), [this] { m_files->fileSave(); }},
        {QStringLiteral("Print"), [this] { m_reports->PrintReport(); }},
        {QStringLiteral("Enclosures"), [this] { activate(m_views.structure); }},
        {QStringLiteral("Fenestration"), [this] { activate(m_views.fenestration); }},
        {QStringLiteral("Regime"), [this] { activate(m_views.regime); }},
        {QStringLiteral("Report"), [this] { activate(m_views.results); }},
    };
    const std::map<QString, QIcon> images = {
        {QStringLiteral("New"), newIcon()},
        {QStringLiteral("Open"), openIcon()},
        {QStringLiteral("Save"), saveIcon()},
        {QStringLiteral("Print"), printerIcon()},
    };
    for (std::size_t k = 0; k < std::size(kToolbarButtons); ++k) {
        const QString key = QString::fromLatin1(kToolbarButtons[k].key);
        auto* b = new QAction(QString::fromUtf8(kToolbarButtons[k].text), this);
        b->setObjectName(key);
        if (auto it = images.find(key); it != images.end())
            b->setIcon(it->second);
        connect(b, &QAction::triggered, this, [this, key] { onToolbarButton(key); });
        a.toolbar[k] = b;
    }
}

void MainWindow::onToolbarButton(const QString& key) {
    commitEditing();
    if (auto it = m_toolbarCommands.find(key); it != m_toolbarCommands.end())
        it->second();
}

void MainWindow::createMenus() {
    auto menu = [this](const QString& title, const QString& name) {
        QMenu* m = menuBar()->addMenu(title);
        m->setObjectName(name);
        // Opening a menu commits the field being edited before any command.
        connect(m, &QMenu::aboutToShow, this, &MainWindow::commitEditing);
        return m;
    };
    auto& a = m_actions;
    QMenu* file = menu(QStringLiteral("&Файл"), QStringLiteral("mnuFile"));
    file->addActions({a.fileNew, a.fileOpen, a.fileSave, a.fileSaveAs});
    file->addSeparator();
    file->addActions({a.summaryNew, a.summaryOpen});
    file->addSeparator();
    file->addActions({a.print, a.preview, a.exportPdf});
    file->addSeparator();
    file->addAction(a.exit);
    createRecentMenu(file);
    QMenu* edit = menu(QStringLiteral("&Правка"), QStringLiteral("mnuEdit"));
    for (QAction* e : a.edit)
        edit->addAction(e);
    QMenu* units = menu(QStringLiteral("&Вид"), QStringLiteral("mnuUnits"));
    for (QAction* u : a.mnuUnitsOption)
        units->addAction(u);
    QMenu* window = menu(QStringLiteral("&Окно"), QStringLiteral("mnuWindow"));
    for (QAction* w : a.showView)
        window->addAction(w);
    QMenu* help = menu(QStringLiteral("&Справка"), QStringLiteral("mnuHelp"));
    help->addAction(a.helpContents);
    help->addSeparator();
    help->addAction(a.helpAbout);
}

void MainWindow::createToolBar() {
    m_toolBar = addToolBar(QStringLiteral("Панель инструментов"));
    m_toolBar->setObjectName(QStringLiteral("tbrToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (std::size_t k = 0; k < m_actions.toolbar.size(); ++k) {
        if (k == 4)
            m_toolBar->addSeparator();
        m_toolBar->addAction(m_actions.toolbar[k]);
    }
    // A press anywhere on the toolbar, a button or its empty area, commits
    // the field being edited.
    m_toolBar->installEventFilter(this);
    for (QToolButton* b : m_toolBar->findChildren<QToolButton*>())
        b->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && m_toolBar != nullptr &&
        (watched == m_toolBar || watched->parent() == m_toolBar))
        commitEditing();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::setEditorCommand(Editor editor, std::function<void()> command) {
    const auto k = static_cast<std::size_t>(editor);
    m_editors[k] = std::move(command);
    m_actions.edit[k]->setEnabled(static_cast<bool>(m_editors[k]));
}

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
