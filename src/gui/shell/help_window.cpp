/*
 * Builds the help window, a top-level window with a toolbar above a QTextBrowser, and the viewer
 * that makes one such window on first use and reuses it. The toolbar's contents, back and forward
 * actions drive the browser, and the browser's history signals switch back and forward on and off.
 * The search field, its next and previous actions and the window-wide Find shortcut all go through
 * findNext, which reports in the status label. That label is cleared whenever the text or the page
 * changes. showPage checks the file before the window is made or shown.
 */
#include "shell/help_window.h"

#include "services/message_service.h"
#include "shell/program_icons.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace brumalo::shell {

HelpWindow::HelpWindow(QString contentsPage, QWidget* parent)
    : QWidget(parent, Qt::Window), m_contentsPage(std::move(contentsPage)) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Справка - %1").arg(services::programTitle()));
    setWindowIcon(programIcon());
    resize(820, 640);

    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("txtHelp"));
    // External links open in the desktop's default handler instead of in this browser.
    browser->setOpenExternalLinks(true);

    auto* tools = new QToolBar(this);
    contents = tools->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                QStringLiteral("Содержание"));
    contents->setObjectName(QStringLiteral("cmdContents"));
    back = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Назад"));
    back->setObjectName(QStringLiteral("cmdBack"));
    back->setShortcut(QKeySequence::Back);
    // Back and forward start disabled; the browser's backwardAvailable and forwardAvailable
    // signals, connected below, turn them on once there is history.
    back->setEnabled(false);
    forward =
        tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Вперёд"));
    forward->setObjectName(QStringLiteral("cmdForward"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->addSeparator();
    tools->addWidget(new QLabel(QStringLiteral("Найти: "), tools));
    findField = new QLineEdit(tools);
    findField->setObjectName(QStringLiteral("txtFind"));
    findField->setClearButtonEnabled(true);
    findField->setMaximumWidth(240);
    tools->addWidget(findField);
    QAction* next = tools->addAction(QStringLiteral("Далее"));
    next->setObjectName(QStringLiteral("cmdFindNext"));
    next->setShortcut(QKeySequence::FindNext);
    QAction* previous = tools->addAction(QStringLiteral("Ранее"));
    previous->setObjectName(QStringLiteral("cmdFindPrevious"));
    previous->setShortcut(QKeySequence::FindPrevious);
    findStatus = new QLabel(tools);
    findStatus->setObjectName(QStringLiteral("lblFindStatus"));
    tools->addWidget(findStatus);
    // This action is not on the toolbar: added to the window itself, its shortcut works from
    // anywhere in the window and moves the focus to the search field.
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    addAction(find);

    connect(contents, &QAction::triggered, this, [this] { openPage(m_contentsPage); });
    connect(back, &QAction::triggered, browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, browser, &QTextBrowser::forward);
    connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The title takes the page's document title, or the program's title when the page has none; a
    // "not found" left from the previous page no longer applies, so it is cleared.
    connect(browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser->documentTitle();
        setWindowTitle(title.isEmpty()
                           ? QStringLiteral("Справка - %1").arg(services::programTitle())
                           : QStringLiteral("Справка - %1").arg(title));
        findStatus->clear();
    });
    connect(findField, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(findField, &QLineEdit::textChanged, findStatus, &QLabel::clear);
    connect(next, &QAction::triggered, this, [this] { findNext(); });
    connect(previous, &QAction::triggered, this, [this] { findNext(true); });
    connect(find, &QAction::triggered, this, [this] {
        findField->setFocus(Qt::ShortcutFocusReason);
        findField->selectAll();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(browser, 1);
}

void HelpWindow::openPage(const QString& path) {
    const QUrl url = QUrl::fromLocalFile(path);
    // A page already shown is read again with reload(); any other page becomes the new source and
    // enters the back history.
    if (browser->source() == url)
        browser->reload();
    else
        browser->setSource(url);
    // Showing, raising and activating in turn brings back a hidden window or one buried under
    // others.
    show();
    raise();
    activateWindow();
}

bool HelpWindow::findNext(bool backward) {
    const QString text = findField->text();
    // An empty search field finds nothing and leaves the status label as it was.
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    bool found = browser->find(text, flags);
    // A miss from the cursor moves the cursor to the start (or the end, going backward) and
    // searches once more; for example, searching forward past the last match finds the first one
    // again. A second miss means the page does not hold the text.
    if (!found) {
        // Once more from the other end of the page.
        QTextCursor cursor = browser->textCursor();
        cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
        browser->setTextCursor(cursor);
        found = browser->find(text, flags);
    }
    findStatus->setText(found ? QString() : QStringLiteral("  Не найдено"));
    return found;
}

HelpWindowViewer::~HelpWindowViewer() = default;

std::optional<QString> HelpWindowViewer::showPage(const QString& path) {
    const QFileInfo page(path);
    // A missing file and one that exists but cannot be read as a file give different messages;
    // nullopt means the page was shown.
    if (!page.exists())
        return QStringLiteral("Не найден файл справки «%1».").arg(path);
    if (!page.isFile() || !page.isReadable())
        return QStringLiteral("Не удалось открыть файл справки «%1».").arg(path);
    // The window is made only on the first page that passes the checks, with no parent and owned
    // here; later calls reuse it and keep its history.
    if (!m_window)
        m_window = std::make_unique<HelpWindow>(m_contentsPage);
    m_window->openPage(path);
    return std::nullopt;
}

void HelpWindowViewer::closeAll() {
    // Closing does not destroy the window, so the next showPage shows the same window again.
    if (m_window)
        m_window->close();
}

} // namespace brumalo::shell
