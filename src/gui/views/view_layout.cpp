#include "views/view_layout.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

namespace brumalo::views {

namespace {
void keepPlaceWhenHidden(QWidget* w) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// The heights (pixels) every row and box of the views is given. Measuring
// builds a label and a drop-down list, and the views ask for every row, so
// they are measured once for the application's font and style.
struct Heights {
    QString fontKey;
    const QStyle* style = nullptr;
    int list = 0; // a drop-down list
    int row = 0;  // a row of the grids
};

// A drop-down list as wide as a number of characters, whatever its entries:
// the size QComboBox gives under AdjustToMinimumContentsLengthWithIcon,
// worked out the same way here. Setting that policy builds the list's popup
// at once, a sizeable part of the start for the views' many lists, most of
// which are never opened.
class FixedWidthList final : public QComboBox {
public:
    FixedWidthList(int minChars, QWidget* parent) : QComboBox(parent) {
        setMinimumContentsLength(minChars);
    }
    [[nodiscard]] QSize sizeHint() const override { return measured(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return measured(); }

private:
    [[nodiscard]] QSize measured() const {
        // The text area (pixels): the characters' width and room for an
        // icon, one line of text high; then the frame and the arrow the
        // style adds.
        const QFontMetrics& fm = fontMetrics();
        const QSize icon = iconSize();
        const int lineHeight =
            std::max(static_cast<int>(std::ceil(QFontMetricsF(fm).height())), 14) + 2;
        const QSize text(minimumContentsLength() * fm.horizontalAdvance(QLatin1Char('X')) +
                             icon.width() + 4,
                         std::max(lineHeight, icon.height() + 2));
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, this);
    }
};

const Heights& heights() {
    static Heights h;
    const QString fontKey = QApplication::font().key();
    const QStyle* style = QApplication::style();
    if (h.style != style || h.fontKey != fontKey) {
        QLabel probe;
        QFont bold = probe.font();
        bold.setBold(true);
        const int twoLines = 2 * QFontMetrics(bold).lineSpacing() + 4;
        h.list = QComboBox().sizeHint().height();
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
    QComboBox* c = minChars > 0 ? new FixedWidthList(minChars, parent) : new QComboBox(parent);
    c->setObjectName(objectName);
    return c;
}

int rowHeight() {
    return heights().row;
}

QGridLayout* rowGrid(QWidget* owner, int rows) {
    auto* grid = new QGridLayout(owner);
    grid->setVerticalSpacing(kRowSpacing);
    const int height = rowHeight();
    for (int r = 0; r < rows; ++r)
        grid->setRowMinimumHeight(r, height);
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
