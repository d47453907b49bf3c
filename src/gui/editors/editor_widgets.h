#pragma once
// The pieces of the reference editors' windows: the text box of a field and
// the navigation bar dtaTable.

#include "refdb/record_edit.h"

#include <QLineEdit>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

namespace brumalo::editors {

// Centres a window on its screen.
void centreOnScreen(QWidget* window);

// A text box of an editor: receiving the focus selects its whole text, and
// leaving it runs `onLeave`.
class EditorBox final : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    std::function<void()> onLeave;
    // A typed or pasted text that the box's maximum length cuts: called with
    // the whole text the box would have held, after the box has cut it.
    std::function<void(const QString& uncut)> onCut;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// The navigation bar: first, previous, next and last row, with the row count
// as its caption. Its buttons take no focus, so the box being edited keeps it
// and the editor treats the box as left before it moves.
class NavigationBar final : public QWidget {
    Q_OBJECT
public:
    using Move = refdb::RowMove;
    explicit NavigationBar(QWidget* parent = nullptr);

    void setCaption(const QString& text);
    [[nodiscard]] QString caption() const;
    [[nodiscard]] QToolButton* button(Move move) const;

signals:
    void moveRequested(Move move);

private:
    QLabel* m_caption;
    QToolButton* m_buttons[4];
};

} // namespace brumalo::editors
