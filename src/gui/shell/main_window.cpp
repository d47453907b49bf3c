#include "shell/main_window.h"

#include "model/project_file.h"
#include "services/busy_cursor.h"
#include "shell/autosave.h"
#include "shell/dialog_folders.h"
#include "shell/file_commands.h"
#include "shell/print_commands.h"
#include "shell/program_icons.h"
#include "shell/recent_files.h"
#include "shell/report_printer.h"
#include "shell/summary_window.h"
#include "shell/window_placement.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/results_view.h"
#include "views/structure_view.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QSessionManager>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace brumalo::shell {

namespace {

// How long a field's notice stays in the status bar (ms) before the F1 hint returns.
constexpr int kNoticeMilliseconds = 15000;

// A child window that only the program closes.
class ViewWindow final : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

MainWindow::MainWindow(views::ViewContext& ctx, Services services, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_services(services), m_mdi(new QMdiArea(this)) {
    setObjectName(QStringLiteral("frmMain"));
    // The program's icon, drawn once at the start for the application.
    setWindowIcon(QApplication::windowIcon().isNull() ? programIcon() : QApplication::windowIcon());
    m_ctx.dialogParent = this;
    setCentralWidget(m_mdi);
    // The views as tabs of maximised child windows: one click brings each to the front.
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setDocumentMode(true);
    m_mdi->setTabsClosable(false);
    m_mdi->setTabsMovable(false);
    m_mdi->setFrameShape(QFrame::NoFrame);

    m_views.captionChanged = [this] { updateCaption(); };
    for (std::size_t k = 0; k < m_viewWindows.size(); ++k)
        m_viewWindows[k] = addViewWindow(views::kViewNames[k]);
    // Only the view in front at the start (the first) is built before the
    // first paint; see m_viewWindows.
    m_views.structure = new views::StructureView(ctx);
    placeView(m_viewWindows[0], m_views.structure);
    m_folders = std::make_unique<DialogFolders>(ctx.state, services.settings);
    m_printing = std::make_unique<PrintCommands>(ctx, services.dialogs, *m_folders, services.engine,
                                                 services.printer, this);
    m_reports = std::make_unique<ReportPrinter>(
        ctx, m_views, [this]() -> views::ResultsView& { return *views().results; }, *m_printing);
    m_files = std::make_unique<FileCommands>(ctx, m_views, services.dialogs, *m_folders,
                                             [this] { updateCaption(); });
    // A room saved here is shown anew by every summary that lists it.
    m_files->fileSaved = [this](const std::string& path) {
        for (SummaryWindow* summary : summaries())
            summary->roomSaved(views::qs(path));
    };

    createActions();
    createMenus();
    createToolBar();
    auto* status = new QLabel(QStringLiteral("Для справки нажмите F1"));
    status->setObjectName(QStringLiteral("sbrStatusBar"));
    statusBar()->addWidget(status, 1);
    // Every edit of the project: the caption's mark and the Undo command.
    m_ctx.historyChanged = [this] {
        updateCaption();
        updateUndoActions();
    };
    // What a field did to the user's input, told for a while over the hint.
    m_ctx.notice = [this](const std::string& text) {
        statusBar()->showMessage(views::qs(text), kNoticeMilliseconds);
    };
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        keepMaximised(sub);
        markActiveView();
        updateUndoActions();
    });
    // The session ending closes the window as the close box does; a
    // cancelled save-changes prompt cancels the shutdown.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!manager.allowsInteraction())
            return;
        const bool closed = close();
        manager.release();
        if (!closed)
            manager.cancel();
    });
    updateCaption();
}

MainWindow::~MainWindow() {
    // While the QWidget destructor hides the children, the area still emits
    // subWindowActivated; by then this object is no longer a MainWindow.
    disconnect(m_mdi, nullptr, this, nullptr);
    m_ctx.notice = {}; // the context outlives the window
    m_ctx.historyChanged = {};
    m_ctx.edited = {};
    // Likewise the toolbar's events while its buttons are deleted.
    m_toolBar->removeEventFilter(this);
    for (QToolButton* b : m_toolBar->findChildren<QToolButton*>())
        b->removeEventFilter(this);
}

void MainWindow::commitEditing() {
    // The field being edited finishes as if the user had left it (it clamps
    // and rewrites its value), then gets the focus back.
    QWidget* field = QApplication::focusWidget();
    if (field == nullptr || field->window() != this)
        return;
    field->clearFocus();
    field->setFocus(Qt::OtherFocusReason);
}

void MainWindow::onSubWindowActivated(QMdiSubWindow* sub) {
    // A tab clicked before the views behind the first one were built.
    if (sub != nullptr && std::find(m_viewWindows.begin() + 1, m_viewWindows.end(), sub) !=
                              m_viewWindows.end())
        buildViews();
    // The results view always shows figures for the current inputs.
    if (sub == nullptr || sub != subWindowOf(m_views.results))
        return;
    if (auto failure = views::calculate(m_ctx, m_views))
        m_ctx.warn(*failure);
}

QMdiSubWindow* MainWindow::addViewWindow(const views::ViewName& name) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* sub =
        new ViewWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setWidget(scroll);
    sub->setWindowTitle(QString::fromUtf8(name.title));
    sub->setObjectName(QString::fromLatin1(name.name) + QStringLiteral("Window"));
    sub->setWindowIcon(QIcon()); // tabs without the program's icon
    m_mdi->addSubWindow(sub);
    sub->showMaximized();
    return sub;
}

void MainWindow::placeView(QMdiSubWindow* sub, QWidget* view) {
    qobject_cast<QScrollArea*>(sub->widget())->setWidget(view);
}

views::Views& MainWindow::views() {
    buildViews();
    return m_views;
}

void MainWindow::buildViews() {
    if (m_views.results != nullptr)
        return;
    m_views.fenestration = new views::FenestrationView(m_ctx);
    m_views.regime = new views::RegimeView(m_ctx);
    m_views.results = new views::ResultsView(m_ctx, m_views);
    m_views.refreshResults = [this] { m_views.results->refreshNotes(); };
    m_views.resultsChanged = [this] { m_views.results->showResults(); };
    m_views.results->goTo = [this](QWidget* view, QWidget* target) {
        activate(view);
        target->setFocus(Qt::OtherFocusReason);
    };
    placeView(m_viewWindows[1], m_views.fenestration);
    placeView(m_viewWindows[2], m_views.regime);
    placeView(m_viewWindows[3], m_views.results);
    if (!m_started)
        return; // start() fills and shows them with the first
    fillViewsBehind();
    views::showInLateViews(m_ctx, m_views);
    // The window was given the natural size of the first view alone: it
    // takes that of all four, now or when restored, unless resized since.
    if (naturalSize() != m_startSize) {
        if (isMaximized() || isFullScreen())
            m_fitOnRestore = true;
        else if (size() == m_startWindowSize)
            fitAndCentre(this, naturalSize());
    }
}

void MainWindow::keepMaximised(QMdiSubWindow* sub) {
    // The area maximises a child brought to the front only when the one in
    // front before it was maximised, and a maximised child coming to the
    // front restores the others. When a summary closes there is none before:
    // the view that takes its place came back as a small window with scroll
    // bars, and no tab could maximise it again.
    if (sub != nullptr && !sub->isMaximized())
        sub->showMaximized();
}

QMdiSubWindow* MainWindow::subWindowOf(QWidget* view) const {
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (auto* scroll = qobject_cast<QScrollArea*>(sub->widget());
            scroll && scroll->widget() == view)
            return sub;
    return nullptr;
}

QWidget* MainWindow::activeView() const {
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (sub == nullptr)
        return nullptr;
    if (auto* scroll = qobject_cast<QScrollArea*>(sub->widget()))
        return scroll->widget();
    return sub->widget(); // a summary
}

void MainWindow::fillViewsBehind() {
    m_views.fenestration->fillFenLists();
    m_views.regime->fillCityList();
    m_views.results->usePrintRecord(std::move(m_printRecord));
}

void MainWindow::activate(QWidget* view) {
    if (QMdiSubWindow* sub = subWindowOf(view)) {
        m_mdi->setActiveSubWindow(sub);
        sub->showMaximized();
    }
}

std::array<QWidget*, 4> MainWindow::viewList() {
    buildViews();
    return {m_views.structure, m_views.fenestration, m_views.regime, m_views.results};
}

void MainWindow::markActiveView() {
    const QMdiSubWindow* active = m_mdi->activeSubWindow();
    for (std::size_t k = 0; k < m_actions.showView.size(); ++k)
        if (m_actions.showView[k])
            m_actions.showView[k]->setChecked(m_viewWindows[k] == active);
}

QSize MainWindow::naturalSize() const {
    QSize views;
    for (const QWidget* view : {static_cast<const QWidget*>(m_views.structure),
                                static_cast<const QWidget*>(m_views.fenestration),
                                static_cast<const QWidget*>(m_views.regime),
                                static_cast<const QWidget*>(m_views.results)})
        if (view != nullptr)
            views = views.expandedTo(view->sizeHint());
    int tabs = 0;
    if (const auto* bar = m_mdi->findChild<QTabBar*>())
        tabs = bar->sizeHint().height();
    const int chrome = menuBar()->sizeHint().height() + m_toolBar->sizeHint().height() +
                       statusBar()->sizeHint().height() + tabs;
    return {views.width(), views.height() + chrome};
}

void MainWindow::start() {
    const services::BusyCursor::Quiet quiet;
    // Size and place first: the lists may warn while they load.
    fitAndCentre(this, naturalSize());
    m_views.structure->loadIsolLists();
    // The other tables and the print record are read now, built or not
    // their views, so that what cannot be read is said at the start.
    (void)views::loadPicklist(m_ctx, m_ctx.tables.fen);
    (void)views::loadPicklist(m_ctx, m_ctx.tables.city);
    m_printRecord = views::ResultsView::openPrintRecord(
        m_ctx,
        model::inProgramFolder(model::writableFolder(m_ctx.state), model::PrintDatabaseFile));
    if (m_views.results != nullptr)
        fillViewsBehind();
    m_started = true; // the views built from now on are filled and shown as they come
    setUnits(m_ctx.state.UnitSystem);
    m_ctx.state.CurrentFileName = std::string(model::UntitledName);
    model::LoadProject(m_ctx.state);
    views::RefreshAllViews(m_ctx, m_views);
    startHistory(m_ctx);
    activate(m_views.structure);
    // Restored, the window takes its natural size, centred; it opens
    // maximised, the whole screen for the views whatever its size.
    m_startSize = naturalSize();
    fitAndCentre(this, m_startSize);
    m_startWindowSize = size();
    setWindowState(windowState() | Qt::WindowMaximized);
    // From now on the results view recalculates whenever it comes to the front
    // (not before: the views show no project until the first refresh).
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::onSubWindowActivated,
            Qt::UniqueConnection);
}

void MainWindow::setUnits(std::int16_t units) {
    for (QAction* a : m_actions.mnuUnitsOption)
        a->setChecked(false);
    m_actions.mnuUnitsOption[units == 1 ? 1 : 0]->setChecked(true);
    views::switchUnits(m_ctx, m_views, units);
    for (SummaryWindow* summary : summaries())
        summary->setUnits(units);
}

void MainWindow::updateCaption() {
    // Unsaved changes are marked as the summaries mark theirs, and as other
    // desktop programs do: "*" after the file's name.
    m_caption = views::qs(model::captionText(m_ctx.state.CurrentFileName)) +
                (m_ctx.state.IsDirty ? QStringLiteral("*") : QString());
    if (m_files && m_files->readOnly())
        m_caption += QStringLiteral(" (только чтение)");
    if (windowTitle() != m_caption)
        setWindowTitle(m_caption);
    // Opened, saved, renamed or back to its saved state: the project's
    // recovery copy follows.
    if (m_autosave)
        m_autosave->settleSoon(m_projectCopy);
}

void MainWindow::changeEvent(QEvent* event) {
    // A maximised child window appends its own title to the main window's;
    // the caption names the program and the project file, nothing else.
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != m_caption)
        setWindowTitle(m_caption);
    // Restored for the first time since the views behind the first one were
    // built: the natural size of all four, centred.
    if (event->type() == QEvent::WindowStateChange && m_fitOnRestore &&
        !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
        m_fitOnRestore = false;
        fitAndCentre(this, naturalSize()); // after the restore, before any later resize
    }
    QMainWindow::changeEvent(event);
}

bool MainWindow::event(QEvent* event) {
    // Right after the first paint, once the frame is on the screen, the
    // views behind the first one are built.
    if (event->type() == QEvent::Paint && !m_buildPosted && m_views.results == nullptr) {
        m_buildPosted = true;
        QTimer::singleShot(0, this, [this] { buildViews(); });
    }
    return QMainWindow::event(event);
}

void MainWindow::openProject(const std::string& path) {
    m_files->openPath(path);
}

bool MainWindow::saveScreenshots(const QString& dir) {
    QDir().mkpath(dir);
    bool ok = true;
    for (QWidget* view : viewList()) {
        activate(view);
        QApplication::processEvents(); // the view's scroll area takes its new size
        ok = grab().save(dir + QStringLiteral("/") + view->objectName() + QStringLiteral(".png")) &&
             ok;
    }
    // An open summary, as "summary.png", and printed, "summary.pdf".
    for (SummaryWindow* summary : summaries()) {
        m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(summary->parentWidget()));
        QApplication::processEvents();
        ok = grab().save(dir + QStringLiteral("/summary.png")) && ok;
        m_printing->exportPdfTo(summarySource(summary->report(), m_ctx.state.AppPath),
                                dir + QStringLiteral("/summary.pdf"));
    }
    m_reports->exportPdfTo(dir + QStringLiteral("/report.pdf"));
    // The same report with the trail of the calculation appended.
    QCheckBox* trail = m_views.results->chkTraceReport;
    const bool wasChecked = trail->isChecked();
    trail->setChecked(true);
    m_reports->exportPdfTo(dir + QStringLiteral("/report-trace.pdf"));
    trail->setChecked(wasChecked);
    ok = saveEditMenuScreenshot(dir) && ok;
    return saveFileMenuScreenshot(dir) && ok;
}

void MainWindow::storeUnits() {
    const QString units = m_ctx.state.UnitSystem == 1 ? QStringLiteral("1") : QStringLiteral("0");
    if (auto failure = m_services.settings.write(QString::fromLatin1(services::kUnitsKey), units))
        m_ctx.warn(views::str(*failure));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    commitEditing();
    if (!m_files->QuerySaveChanges() || !querySaveSummaries()) {
        event->ignore();
        return;
    }
    storeUnits();
    m_services.help.closeAll();
    if (m_autosave)
        m_autosave->dropAll(); // every change saved or given up
    event->accept();
}

} // namespace brumalo::shell
