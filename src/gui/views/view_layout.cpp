#include "views/view_layout.h"

#include "views/list_box.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

namespace brumalo::views {

namespace {
void keepPlaceWhenHidden(QWidget* w) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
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
    l->setMinimumHeight(QComboBox().sizeHint().height());
    return l;
}

QComboBox* makeList(const QString& objectName, QWidget* parent, int minChars) {
    auto* c = new ListBox(minChars > 0 ? minChars : kNarrowestListChars, parent);
    c->setObjectName(objectName);
    return c;
}

int rowHeight() {
    QLabel probe;
    QFont bold = probe.font();
    bold.setBold(true);
    const int twoLines = 2 * QFontMetrics(bold).lineSpacing() + 4;
    return std::max(QComboBox().sizeHint().height() + 4, twoLines);
}

QGridLayout* rowGrid(QWidget* owner, int rows) {
    auto* grid = new QGridLayout(owner);
    grid->setVerticalSpacing(kRowSpacing);
    for (int r = 0; r < rows; ++r)
        grid->setRowMinimumHeight(r, rowHeight());
    return grid;
}

void place(QGridLayout* grid, QWidget* w, int row, int col, int rowSpan, int colSpan) {
    keepPlaceWhenHidden(w);
    grid->addWidget(w, row, col, rowSpan, colSpan,
                    rowSpan == 1 ? Qt::AlignVCenter : Qt::Alignment());
}

QWidget* panel(const QString& objectName, int rows, QGridLayout*& grid, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(objectName);
    grid = rowGrid(w, rows);
    grid->setContentsMargins(0, 0, 0, 0);
    keepPlaceWhenHidden(w);
    return w;
}

} // namespace brumalo::views
