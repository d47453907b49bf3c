// The recent files of the File menu and the files dropped onto the window.
// A project opens through the file commands, after the save question; a
// summary (".rcs") in a summary window of its own. Every project or summary
// opened or saved under a name goes to the top of the list.
#include "model/project_file.h"
#include "shell/file_commands.h"
#include "shell/main_window.h"
#include "shell/recent_files.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace brumalo::shell {

namespace {

// Whether a file is a summary (".rcs"): it opens in a summary window.
bool isSummaryFile(const QString& path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("rcs"), Qt::CaseInsensitive) == 0;
}

// The one project or summary file a drag carries ("*.rcf", "*.rcs", an
// existing file), or "".
QString droppedProject(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().front();
    if (!url.isLocalFile())
        return {};
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile() || (file.suffix().compare(QStringLiteral("rcf"), Qt::CaseInsensitive) != 0 &&
                           !isSummaryFile(file.filePath())))
        return {};
    return QDir::toNativeSeparators(file.absoluteFilePath());
}

// "&1 /home/user/Офис.rcf", shortened in the middle when long.
QString entryText(int k, const QString& path, const QFontMetrics& metrics) {
    QString shown = metrics.elidedText(path, Qt::ElideMiddle, 60 * metrics.averageCharWidth());
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(k + 1).arg(shown);
}

// Takes the drags of a project file onto any widget of the window, a text
// field included, before the widget does; other drags go on as before.
class ProjectDropFilter final : public QObject {
public:
    explicit ProjectDropFilter(MainWindow* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || widget->window() != m_window)
            return false;
        auto* drop = static_cast<QDropEvent*>(event); // the drag events derive from it
        const QString path = droppedProject(drop->mimeData());
        if (path.isEmpty())
            return false;
        drop->acceptProposedAction();
        if (type == QEvent::Drop)
            // Out of the drop first: the save question must not run inside the drag.
            QTimer::singleShot(0, m_window,
                               [window = m_window, path] { window->openDropped(path); });
        return true;
    }

private:
    MainWindow* m_window;
};

} // namespace

void MainWindow::createRecentMenu(QMenu* file) {
    m_recent = std::make_unique<RecentFiles>(m_services.settings);
    m_fileMenu = file;
    for (std::size_t k = 0; k < m_actions.recent.size(); ++k) {
        auto* a = new QAction(this);
        a->setObjectName(QStringLiteral("mnuFileRecent(%1)").arg(k + 1));
        connect(a, &QAction::triggered, this, [this, a] {
            commitEditing();
            openRecent(a->data().toString());
        });
        m_actions.recent[k] = a;
    }
    m_actions.recentSeparator = new QAction(this);
    m_actions.recentSeparator->setSeparator(true);
    connect(file, &QMenu::aboutToShow, this, &MainWindow::updateRecentMenu);
    m_files->fileUsed = [this](const std::string& path) {
        m_recent->add(views::qs(path));
        updateRecentMenu();
    };
    // A project file dropped anywhere on the window, also on a text field.
    setAcceptDrops(true);
    qApp->installEventFilter(new ProjectDropFilter(this));
    updateRecentMenu();
}

void MainWindow::updateRecentMenu() {
    const QStringList paths = m_recent->paths();
    for (QAction* a : m_actions.recent)
        m_fileMenu->removeAction(a);
    m_fileMenu->removeAction(m_actions.recentSeparator);
    for (std::size_t k = 0; k < m_actions.recent.size(); ++k) {
        QAction* a = m_actions.recent[k];
        const auto at = static_cast<qsizetype>(k);
        const bool used = at < paths.size();
        a->setVisible(used);
        a->setData(used ? paths[at] : QString());
        a->setText(used ? entryText(static_cast<int>(k), paths[at], fontMetrics()) : QString());
        a->setToolTip(a->data().toString());
        if (used)
            m_fileMenu->insertAction(m_actions.exit, a);
    }
    if (!paths.isEmpty())
        m_fileMenu->insertAction(m_actions.exit, m_actions.recentSeparator);
}

void MainWindow::openRecent(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        m_recent->remove(path);
        updateRecentMenu();
        m_ctx.warn(views::str(QStringLiteral("Файл «%1» не найден. Он удалён из списка последних "
                                             "файлов.")
                                  .arg(path)));
        return;
    }
    if (isSummaryFile(path))
        openSummary(path); // beside the project: no question
    else if (m_files->QuerySaveChanges())
        m_files->openPath(views::str(path));
}

void MainWindow::openDropped(const QString& path) {
    commitEditing();
    if (isSummaryFile(path))
        openSummary(path);
    else if (m_files->QuerySaveChanges())
        m_files->openPath(views::str(path));
}

bool MainWindow::saveFileMenuScreenshot(const QString& dir) {
    m_fileMenu->popup(mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    const bool saved = m_fileMenu->grab().save(dir + QStringLiteral("/mnuFile.png"));
    m_fileMenu->hide();
    return saved;
}

} // namespace brumalo::shell
