// The room summaries in the main window: each in a child window of its own
// beside the four views, closed by the user (after the question to save its
// changes), asked to save when the program closes, told of the unit system
// and of every room saved here. A room opened from a summary takes the save
// question of the current project first and shows its results.
#include "shell/dialog_folders.h"
#include "shell/document_commands.h"
#include "shell/file_commands.h"
#include "shell/main_window.h"
#include "shell/print_commands.h"
#include "shell/recent_files.h"
#include "shell/summary_window.h"
#include "views/results_view.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace brumalo::shell {

namespace {

// The child window of a summary: closing it asks to save the summary first.
class SummarySubWindow final : public QMdiSubWindow {
public:
    explicit SummarySubWindow(SummaryWindow* summary) : m_summary(summary) {
        setWidget(summary);
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("frmSummaryWindow"));
        setWindowIcon(QIcon());
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (m_summary->querySave())
            event->accept();
        else
            event->ignore();
    }

private:
    SummaryWindow* m_summary;
};

} // namespace

std::vector<SummaryWindow*> MainWindow::summaries() const {
    std::vector<SummaryWindow*> found;
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (auto* summary = qobject_cast<SummaryWindow*>(sub->widget()))
            found.push_back(summary);
    return found;
}

SummaryWindow* MainWindow::addSummary() {
    SummaryHost host;
    host.openRoom = [this](const std::string& path) { openRoomOfSummary(path); };
    host.fileUsed = [this](const QString& path) {
        m_recent->add(path);
        updateRecentMenu();
    };
    host.print = [this](const summary::SummaryReport& r) {
        m_printing->print(summarySource(r, m_ctx.state.AppPath));
    };
    host.preview = [this](const summary::SummaryReport& r) {
        m_printing->preview(summarySource(r, m_ctx.state.AppPath));
    };
    host.exportPdf = [this](const summary::SummaryReport& r, const QString& untitledName) {
        m_printing->exportPdf(summarySource(r, m_ctx.state.AppPath, untitledName));
    };
    host.runDialog = [this](QDialog& dialog) { return m_services.runner.run(dialog); };
    auto* summary = new SummaryWindow(m_ctx, m_services.dialogs, *m_folders, std::move(host));
    watchSummary(summary);
    auto* sub = new SummarySubWindow(summary);
    sub->setWindowTitle(summary->title());
    connect(summary, &SummaryWindow::titleChanged, sub, [this, sub, summary] {
        sub->setWindowTitle(summary->title());
        updateUndoActions();
    });
    connect(summary, &SummaryWindow::closeRequested, sub, &QMdiSubWindow::close);
    m_mdi->addSubWindow(sub);
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
    return summary;
}

SummaryWindow* MainWindow::newSummary() {
    return addSummary();
}

SummaryWindow* MainWindow::openSummary(const QString& path) {
    const QFileInfo file(path);
    for (SummaryWindow* open : summaries())
        if (!open->path().isEmpty() && QFileInfo(open->path()) == file) {
            m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(open->parentWidget()));
            return open;
        }
    SummaryWindow* summary = addSummary();
    if (!summary->open(path)) {
        summary->parentWidget()->close(); // nothing changed: no question
        return nullptr;
    }
    return summary;
}

void MainWindow::openSummaryCommand() {
    if (const auto path = chooseFileToOpen(m_services.dialogs, this, services::FileKind::Summary,
                                           m_folders->start()))
        openSummary(*path);
}

bool MainWindow::querySaveSummaries() {
    for (SummaryWindow* summary : summaries()) {
        if (!summary->isDirty())
            continue;
        m_mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(summary->parentWidget()));
        if (!summary->querySave())
            return false;
    }
    return true;
}

void MainWindow::openRoomOfSummary(const std::string& path) {
    commitEditing();
    if (!m_files->QuerySaveChanges())
        return;
    m_files->openPath(path);
    activate(views().results);
}

} // namespace brumalo::shell
