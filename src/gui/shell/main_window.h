#pragma once
// The main window frmMain: a multiple-document area holding the views as
// maximised child windows without a close box, the unit switch of the menu
// "&Вид", and a menu to bring each view to the front.
//
// Start-up: the views load (fixed lists, then picklists), the stored unit
// system is applied, the project is reset to an untitled one and every view
// is refreshed.

#include "views/refresh.h"
#include "views/view_context.h"

#include <QMainWindow>
#include <array>

class QAction;
class QMdiArea;
class QMdiSubWindow;

namespace brumalo::views {
class StructureView;
class FenestrationView;
class RegimeView;
} // namespace brumalo::views

namespace brumalo::shell {

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(views::ViewContext& ctx, QWidget* parent = nullptr);

    // Loads the project views and shows an untitled, reset project.
    void start();
    // The unit switch of the menu (0 international, 1 American).
    void setUnits(std::int16_t units);
    // Brings a view to the front and makes it the active window.
    void activate(QWidget* view);

    [[nodiscard]] views::Views& views() { return m_views; }
    [[nodiscard]] QMdiArea* mdiArea() const { return m_mdi; }
    [[nodiscard]] QMdiSubWindow* subWindowOf(QWidget* view) const;
    // Renders each view to "<dir>/<name>.png"; false when a file cannot be written.
    bool saveScreenshots(const QString& dir);

    struct Actions {
        std::array<QAction*, 2> mnuUnitsOption{};
        std::array<QAction*, 3> showView{};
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

    views::ViewContext& m_ctx;
    views::Views m_views;
    QMdiArea* m_mdi;
    Actions m_actions;
    QString m_caption;
};

} // namespace brumalo::shell
