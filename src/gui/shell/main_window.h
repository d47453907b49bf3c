#pragma once
// The main window frmMain: a multiple-document area holding the views as
// maximised child windows without a close box, the unit switch of the menu
// "&Вид", and a menu to bring each view to the front.
//
// Start-up: the views load (fixed lists, then picklists), the stored unit
// system is applied, the project is reset to an untitled one and every view
// is refreshed.

#include "platform/file_dialogs.h"
#include "platform/report_engine.h"
#include "views/refresh.h"
#include "views/view_context.h"

#include <QMainWindow>
#include <array>
#include <memory>

class QPrinter;

class QAction;
class QMdiArea;
class QMdiSubWindow;

namespace brumalo::views {
class StructureView;
class FenestrationView;
class RegimeView;
} // namespace brumalo::views

namespace brumalo::shell {

class ReportPrinter;

// The dialogs, the report engine and the printer the window works with.
struct Services {
    platform::FileDialogs& dialogs;
    platform::ReportEngine& engine;
    QPrinter& printer;
};

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(views::ViewContext& ctx, Services services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Loads the project views and shows an untitled, reset project.
    void start();
    // The unit switch of the menu (0 international, 1 American).
    void setUnits(std::int16_t units);
    // Before a menu or toolbar command: the focus leaves the field being
    // edited and comes back, so the field clamps its value first.
    void commitEditing();
    // Brings a view to the front and makes it the active window.
    void activate(QWidget* view);

    [[nodiscard]] views::Views& views() { return m_views; }
    [[nodiscard]] ReportPrinter& reports() { return *m_reports; }
    [[nodiscard]] QMdiArea* mdiArea() const { return m_mdi; }
    [[nodiscard]] QMdiSubWindow* subWindowOf(QWidget* view) const;
    // Opens a project file and shows it (a file that cannot be read or shown
    // ends, after a warning, as an untitled, reset project).
    void openProject(const std::string& path);
    // Renders each view to "<dir>/<name>.png" and the report to
    // "<dir>/report.pdf"; false when a file cannot be written.
    bool saveScreenshots(const QString& dir);

    struct Actions {
        QAction* print = nullptr;
        QAction* preview = nullptr;
        QAction* exportPdf = nullptr;
        std::array<QAction*, 2> mnuUnitsOption{};
        std::array<QAction*, 4> showView{};
    };
    [[nodiscard]] const Actions& actions() const { return m_actions; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createActions();
    void createMenus();
    QMdiSubWindow* addView(QWidget* view);
    void updateCaption();
    void onSubWindowActivated(QMdiSubWindow* sub);

    views::ViewContext& m_ctx;
    Services m_services;
    std::unique_ptr<ReportPrinter> m_reports;
    views::Views m_views;
    QMdiArea* m_mdi;
    Actions m_actions;
    QString m_caption;
};

} // namespace brumalo::shell
