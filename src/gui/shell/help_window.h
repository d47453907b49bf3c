#pragma once
// The help window: the program's HTML help pages in a browser of their own,
// with the contents page, back and forward, and a search in the page shown.
// It is a window beside the main window (not a dialog): it stays open while
// the user works, and closes with the program.

#include "services/help_viewer.h"

#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QTextBrowser;

namespace brumalo::shell {

class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    // `contentsPage`: the full path of the contents page.
    explicit HelpWindow(QString contentsPage, QWidget* parent = nullptr);

    // Shows the page (a full path), raised and active.
    void openPage(const QString& path);
    // Finds the text of the search field from the cursor on (backward: towards
    // the start), wrapping around once; false when the page does not hold it.
    bool findNext(bool backward = false);

    QTextBrowser* browser = nullptr;
    QLineEdit* findField = nullptr;
    QLabel* findStatus = nullptr;
    QAction* contents = nullptr;
    QAction* back = nullptr;
    QAction* forward = nullptr;

private:
    QString m_contentsPage;
};

// The program's help viewer: one help window, made when first needed.
class HelpWindowViewer final : public services::HelpViewer {
public:
    explicit HelpWindowViewer(QString contentsPage) : m_contentsPage(std::move(contentsPage)) {}
    ~HelpWindowViewer() override;

    std::optional<QString> showPage(const QString& path) override;
    void closeAll() override;
    [[nodiscard]] HelpWindow* window() const { return m_window.get(); }

private:
    QString m_contentsPage;
    std::unique_ptr<HelpWindow> m_window;
};

} // namespace brumalo::shell
