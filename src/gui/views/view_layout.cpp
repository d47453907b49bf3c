/*
 * Builds the pieces the input views are laid out with: bold captions, bold italic underlined
 * headers, bordered boxes, pick-only lists and grids whose rows all share one minimum height. The
 * heights are measured once for the application's font and style and shared by boxLabel, rowHeight
 * and rowGrid, so a view's rows and the rows of the panels inside it line up. place, withSideLabel
 * and panel set their widget to keep its size when hidden, so hiding a group of controls leaves
 * the other cells where they were.
 */
#include "views/view_layout.h"

#include "views/list_box.h"
#include "views/wheel_guard.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace brumalo::views {

namespace {
// A hidden widget normally gives its space back to the layout, and the cells around it move;
// keeping its size stops that. sizePolicy returns a copy, so the changed policy has to be set
// back.
void keepPlaceWhenHidden(QWidget* w) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// The heights (pixels) every row and box of the views is given. Measuring
// builds a label and a drop-down list, and the views ask for every row, so
// they are measured once for the application's font and style.
struct Heights {
    // What the heights were last measured for; a different font or style measures them again on
    // the next call.
    QString fontKey;
    const QStyle* style = nullptr;
    int list = 0; // a drop-down list
    int row = 0;  // a row of the grids
};

// The static starts with a null style, so the first call always measures. Each later call compares
// the current font key and style and only then builds the probe widgets.
const Heights& heights() {
    static Heights h;
    const QString fontKey = QApplication::font().key();
    const QStyle* style = QApplication::style();
    if (h.style != style || h.fontKey != fontKey) {
        // A plain label gives the font labels get; the bold copy matches captionLabel's text.
        QLabel probe;
        QFont bold = probe.font();
        bold.setBold(true);
        const int twoLines = 2 * QFontMetrics(bold).lineSpacing() + 4;
        h.list = QComboBox().sizeHint().height();
        // Example: a list 24 pixels high and a bold line spacing of 16 give max(24 + 4, 2 * 16 +
        // 4) = 36, so a two-line caption fits in every row.
        h.row = std::max(h.list + 4, twoLines);
        h.fontKey = fontKey;
        h.style = style;
    }
    return h;
}
} // namespace

QLabel* captionLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QLabel* headerLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* boxLabel(const QString& objectName, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(objectName);
    l->setFrameShape(QFrame::Box);
    l->setLineWidth(1);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumHeight(heights().list);
    return l;
}

QComboBox* makeList(const QString& objectName, QWidget* parent, int minChars) {
    // Zero or a negative count falls back to kNarrowestListChars.
    auto* c = new ListBox(minChars > 0 ? minChars : kNarrowestListChars, parent);
    c->setObjectName(objectName);
    // Without the guard the wheel would step the list's entry while the user scrolls the view past
    // it.
    guardWheel(c);
    return c;
}

int rowHeight() {
    return heights().row;
}

// Only rows 0..rows-1 get the minimum height; rows added beyond them size to their content.
QGridLayout* rowGrid(QWidget* owner, int rows) {
    auto* grid = new QGridLayout(owner);
    grid->setVerticalSpacing(kRowSpacing);
    const int height = rowHeight();
    for (int r = 0; r < rows; ++r)
        grid->setRowMinimumHeight(r, height);
    return grid;
}

// A widget in a single row is centred vertically; one spanning several rows gets the default
// alignment and fills its cells.
void place(QGridLayout* grid, QWidget* w, int row, int col, int rowSpan, int colSpan) {
    keepPlaceWhenHidden(w);
    grid->addWidget(w, row, col, rowSpan, colSpan,
                    rowSpan == 1 ? Qt::AlignVCenter : Qt::Alignment());
}

// w is moved into the new box, and `side` is set to the new label for the caller to fill. When
// centred, stretches on both sides keep the pair in the middle. Otherwise w's stretch factor of 1
// gives it the spare width and the label keeps its own.
QWidget* withSideLabel(QWidget* w, QLabel*& side, const QString& objectName, QWidget* parent,
                       bool centred) {
    auto* box = new QWidget(parent);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    w->setParent(box);
    side = new QLabel(box);
    side->setObjectName(objectName);
    side->setAlignment(Qt::AlignCenter);
    if (centred)
        h->addStretch(1);
    h->addWidget(w, centred ? 0 : 1);
    h->addWidget(side, 0);
    if (centred)
        h->addStretch(1);
    keepPlaceWhenHidden(box);
    return box;
}

// The zero margins let the panel's rows, which have the same height and spacing, sit exactly
// beside the view's rows.
QWidget* panel(const QString& objectName, int rows, QGridLayout*& grid, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(objectName);
    grid = rowGrid(w, rows);
    grid->setContentsMargins(0, 0, 0, 0);
    keepPlaceWhenHidden(w);
    return w;
}

} // namespace brumalo::views
