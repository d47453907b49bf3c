/*
 * Implements the editor text box and the navigation bar. EditorBox lets QLineEdit handle each key
 * and focus event first and then adds its own hooks. It reports a typed or pasted text that
 * maxLength cuts, selects the whole text on entry, and calls onLeave on leaving unless a popup
 * took the focus. NavigationBar places four tool buttons around a centred caption and turns each
 * click into moveRequested with the RowMove of the button's position.
 */
#include "editors/editor_widgets.h"

#include "views/numeric_field.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace brumalo::editors {

void centreOnScreen(QWidget* window) {
    if (const QScreen* screen = window->screen()) {
        QRect frame = window->frameGeometry();
        // The frame geometry includes the window's decorations, and the available geometry leaves
        // out the screen's task bars, so the whole window is centred in the usable area.
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void EditorBox::keyPressEvent(QKeyEvent* event) {
    // QLineEdit cuts an insertion to its maximum length without a word; the
    // text it would have held is worked out first, so that the cut is told.
    QString inserted;
    if (event->matches(QKeySequence::Paste))
        inserted = QGuiApplication::clipboard()->text();
    else if (!event->text().isEmpty() && event->text().at(0).isPrint())
        inserted = event->text();
    QString uncut;
    if (onCut && !inserted.isEmpty() && !isReadOnly()) {
        uncut = text();
        // The insertion replaces the selection if there is one, else goes in at the cursor; for
        // example, "abc" with "bc" selected and "xy" typed gives replace(1, 2, "xy"), that is
        // "axy".
        const int from = hasSelectedText() ? selectionStart() : cursorPosition();
        uncut.replace(from, hasSelectedText() ? selectedText().size() : 0, inserted);
    }
    // The base class handles the key first, so onCut is called after the box has already cut the
    // text.
    QLineEdit::keyPressEvent(event);
    // uncut stays empty unless onCut is set and something printable was inserted, so this fires
    // only then, and only when the would-be text is longer than maxLength.
    if (uncut.size() > maxLength())
        onCut(uncut);
}

void EditorBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    views::SelectAllText(this, event->reason());
}

void EditorBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A context menu takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason && onLeave)
        onLeave();
}

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent), m_caption(new QLabel) {
    setObjectName(QStringLiteral("dtaTable"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameShape(QFrame::StyledPanel);
    const struct {
        const char* name;
        QStyle::StandardPixmap icon;
        const char* tip;
    } buttons[] = {
        {"cmdFirst", QStyle::SP_MediaSkipBackward, "Первая запись"},
        {"cmdPrevious", QStyle::SP_MediaSeekBackward, "Предыдущая запись"},
        {"cmdNext", QStyle::SP_MediaSeekForward, "Следующая запись"},
        {"cmdLast", QStyle::SP_MediaSkipForward, "Последняя запись"},
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int k = 0; k < 4; ++k) {
        auto* b = new QToolButton;
        b->setObjectName(QString::fromLatin1(buttons[k].name));
        b->setIcon(style()->standardIcon(buttons[k].icon));
        b->setToolTip(QString::fromUtf8(buttons[k].tip));
        b->setFocusPolicy(Qt::NoFocus);
        // Only the previous and next buttons repeat while held down.
        b->setAutoRepeat(k == 1 || k == 2);
        // The loop index becomes the Move, so the button table must list first, previous, next and
        // last in RowMove's order; button() indexes by the same values.
        const auto move = static_cast<Move>(k);
        connect(b, &QToolButton::clicked, this, [this, move] { emit moveRequested(move); });
        m_buttons[k] = b;
        // The caption goes between the previous and next buttons and takes all the spare width.
        if (k == 2)
            row->addWidget(m_caption, 1);
        row->addWidget(b);
    }
}

void NavigationBar::setCaption(const QString& text) {
    m_caption->setText(text);
}

QString NavigationBar::caption() const {
    return m_caption->text();
}

QToolButton* NavigationBar::button(Move move) const {
    return m_buttons[static_cast<int>(move)];
}

} // namespace brumalo::editors
