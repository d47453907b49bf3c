#include "shell/main_window.h"

#include "model/project_file.h"
#include "shell/report_printer.h"
#include "views/fenestration_view.h"
#include "views/regime_view.h"
#include "views/results_view.h"
#include "views/structure_view.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QStyle>
#include <QToolBar>

namespace brumalo::shell {

namespace {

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
    m_ctx.dialogParent = this;
    setCentralWidget(m_mdi);
    // The views as tabs of maximised child windows: one click brings each to the front.
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setDocumentMode(true);
    m_mdi->setTabsClosable(false);
    m_mdi->setTabsMovable(false);
    resize(1280, 820);

    m_views.structure = new views::StructureView(ctx);
    m_views.fenestration = new views::FenestrationView(ctx);
    m_views.regime = new views::RegimeView(ctx);
    m_views.results = new views::ResultsView(ctx, m_views);
    m_views.captionChanged = [this] { updateCaption(); };
    m_views.refreshResults = [this] { m_views.results->refreshNotes(); };
    m_views.resultsChanged = [this] { m_views.results->showResults(); };
    m_views.results->goTo = [this](QWidget* view, QWidget* target) {
        activate(view);
        target->setFocus(Qt::OtherFocusReason);
    };
    addView(m_views.structure);
    addView(m_views.fenestration);
    addView(m_views.regime);
    addView(m_views.results);
    m_reports = std::make_unique<ReportPrinter>(ctx, m_views, *m_views.results, services.dialogs,
                                                services.engine, services.printer, this);

    createActions();
    createMenus();
    updateCaption();
}

MainWindow::~MainWindow() {
    // While the QWidget destructor hides the children, the area still emits
    // subWindowActivated; by then this object is no longer a MainWindow.
    disconnect(m_mdi, nullptr, this, nullptr);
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
    // The results view always shows figures for the current inputs.
    if (sub == nullptr || sub != subWindowOf(m_views.results) || m_ctx.refreshing)
        return;
    if (auto failure = views::calculate(m_ctx, m_views))
        m_ctx.warn(*failure);
}

QMdiSubWindow* MainWindow::addView(QWidget* view) {
    auto* scroll = new QScrollArea;
    scroll->setWidget(view);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* sub =
        new ViewWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setWidget(scroll);
    sub->setWindowTitle(view->windowTitle());
    sub->setObjectName(view->objectName() + QStringLiteral("Window"));
    m_mdi->addSubWindow(sub);
    sub->showMaximized();
    return sub;
}

QMdiSubWindow* MainWindow::subWindowOf(QWidget* view) const {
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (auto* scroll = qobject_cast<QScrollArea*>(sub->widget());
            scroll && scroll->widget() == view)
            return sub;
    return nullptr;
}

void MainWindow::activate(QWidget* view) {
    if (QMdiSubWindow* sub = subWindowOf(view)) {
        m_mdi->setActiveSubWindow(sub);
        sub->showMaximized();
    }
}

void MainWindow::createActions() {
    auto* units = new QActionGroup(this);
    const char* unitTexts[] = {"&Международные единицы", "&Американские единицы"};
    for (int i = 0; i < 2; ++i) {
        QAction* a = new QAction(QString::fromUtf8(unitTexts[i]), this);
        a->setObjectName(QStringLiteral("mnuUnitsOption(%1)").arg(i));
        a->setCheckable(true);
        units->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] {
            commitEditing();
            setUnits(static_cast<std::int16_t>(i));
        });
        m_actions.mnuUnitsOption[static_cast<std::size_t>(i)] = a;
    }
    m_actions.print = new QAction(QStringLiteral("&Печать"), this);
    m_actions.print->setObjectName(QStringLiteral("Print"));
    m_actions.print->setShortcut(QKeySequence::Print);
    m_actions.print->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_actions.print->setIconText(QStringLiteral("Печать"));
    connect(m_actions.print, &QAction::triggered, this, [this] {
        commitEditing();
        m_reports->PrintReport();
    });
    m_actions.preview = new QAction(QStringLiteral("Пр&едварительный Просмотр..."), this);
    connect(m_actions.preview, &QAction::triggered, this, [this] {
        commitEditing();
        m_reports->PreviewReport();
    });
    m_actions.exportPdf = new QAction(QStringLiteral("Экспорт в PDF..."), this);
    connect(m_actions.exportPdf, &QAction::triggered, this, [this] {
        commitEditing();
        m_reports->ExportPdf();
    });

    QWidget* viewsInOrder[] = {m_views.structure, m_views.fenestration, m_views.regime,
                               m_views.results};
    for (int k = 0; k < 4; ++k) {
        QWidget* view = viewsInOrder[k];
        QAction* a =
            new QAction(QStringLiteral("&%1 %2").arg(k + 1).arg(view->windowTitle()), this);
        connect(a, &QAction::triggered, this, [this, view] { activate(view); });
        m_actions.showView[static_cast<std::size_t>(k)] = a;
    }
}

void MainWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(m_actions.print);
    file->addAction(m_actions.preview);
    file->addAction(m_actions.exportPdf);
    QToolBar* tools = addToolBar(QStringLiteral("Панель инструментов"));
    tools->setObjectName(QStringLiteral("tbrMain"));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->addAction(m_actions.print);
    QMenu* view = menuBar()->addMenu(QStringLiteral("&Вид"));
    view->setObjectName(QStringLiteral("mnuView"));
    for (QAction* a : m_actions.mnuUnitsOption)
        view->addAction(a);
    QMenu* window = menuBar()->addMenu(QStringLiteral("&Окно"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    for (QAction* a : m_actions.showView)
        window->addAction(a);
}

void MainWindow::start() {
    m_views.structure->loadIsolLists();
    m_views.fenestration->loadFenLists();
    m_views.regime->loadCityList();
    m_views.results->connectPrintRecord(m_ctx.state.AppPath + "/" +
                                        std::string(model::PrintDatabaseFile));
    m_services.engine.setReportFile(
        views::qs(m_ctx.state.AppPath + "/" + std::string(model::ReportTemplateFile)));
    setUnits(m_ctx.state.UnitSystem);
    m_ctx.state.CurrentFileName = std::string(model::UntitledName);
    model::LoadProject(m_ctx.state);
    updateCaption();
    views::RefreshAllViews(m_ctx, m_views);
    activate(m_views.structure);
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
}

void MainWindow::updateCaption() {
    m_caption = views::qs(model::captionText(m_ctx.state.CurrentFileName));
    setWindowTitle(m_caption);
}

void MainWindow::changeEvent(QEvent* event) {
    // A maximised child window appends its own title to the main window's;
    // the caption names the program and the project file, nothing else.
    if (event->type() == QEvent::WindowTitleChange && windowTitle() != m_caption)
        setWindowTitle(m_caption);
    QMainWindow::changeEvent(event);
}

void MainWindow::openProject(const std::string& path) {
    m_ctx.state.CurrentFileName = path;
    try {
        model::LoadProject(m_ctx.state);
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        m_ctx.state.CurrentFileName = std::string(model::UntitledName);
        model::LoadProject(m_ctx.state);
    }
    updateCaption();
    views::RefreshAllViews(m_ctx, m_views);
}

bool MainWindow::saveScreenshots(const QString& dir) {
    QDir().mkpath(dir);
    bool ok = true;
    for (QWidget* view :
         {static_cast<QWidget*>(m_views.structure), static_cast<QWidget*>(m_views.fenestration),
          static_cast<QWidget*>(m_views.regime), static_cast<QWidget*>(m_views.results)}) {
        activate(view);
        ok = grab().save(dir + QStringLiteral("/") + view->objectName() + QStringLiteral(".png")) &&
             ok;
    }
    m_reports->exportPdfTo(dir + QStringLiteral("/report.pdf"));
    return ok;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The file commands (save-changes prompt, settings) come with the shell.
    event->accept();
}

} // namespace brumalo::shell
