#include "views/list_box.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QShowEvent>
#include <QHash>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

namespace brumalo::views {

namespace {

// The widths (pixels) of the entries' texts measured so far in `font`. The
// views' lists share their entries (every insulation list has the same
// names, every glazing list too), and measuring a text shapes it, which is
// the main cost of sizing a list: each text is measured once for each font.
QHash<QString, int>& widthsIn(const QFont& font) {
    static QHash<QString, QHash<QString, int>> widths; // by font key, then text
    return widths[font.key()];
}

int textWidth(const QFontMetrics& fm, QHash<QString, int>& inFont, const QString& text) {
    const auto found = inFont.constFind(text);
    if (found != inFont.constEnd())
        return *found;
    const int width = fm.boundingRect(text).width();
    inFont.insert(text, width);
    return width;
}

} // namespace

ListBox::ListBox(int minChars, QWidget* parent) : QComboBox(parent), m_minChars(minChars) {
    connect(this, &QComboBox::currentTextChanged, this, &ListBox::updateToolTip);
    const QAbstractItemModel* entries = model();
    connect(entries, &QAbstractItemModel::rowsInserted, this, &ListBox::entriesChanged);
    connect(entries, &QAbstractItemModel::rowsRemoved, this, &ListBox::entriesChanged);
    connect(entries, &QAbstractItemModel::dataChanged, this, &ListBox::entriesChanged);
    connect(entries, &QAbstractItemModel::modelReset, this, &ListBox::entriesChanged);
    connect(entries, &QAbstractItemModel::layoutChanged, this, &ListBox::entriesChanged);
}

QSize ListBox::sizeHint() const {
    if (m_hint.isValid())
        return m_hint;
    // The text area as QComboBox measures it for AdjustToContents: the
    // widest entry (seven "x" for an empty list), one line of text high;
    // then the frame and the arrow the style adds.
    const QFontMetrics& fm = fontMetrics();
    QHash<QString, int>& known = widthsIn(font());
    int widest = 0;
    for (int k = 0; k < count(); ++k)
        widest = std::max(widest, textWidth(fm, known, itemText(k)));
    if (count() == 0)
        widest = 7 * fm.horizontalAdvance(QLatin1Char('x'));
    const int lineHeight =
        std::max(static_cast<int>(std::ceil(QFontMetricsF(fm).height())), 14) + 2;
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    m_hint = style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(widest, lineHeight), this);
    return m_hint;
}

void ListBox::entriesChanged() {
    m_hint = QSize();
    updateGeometry();
    updateToolTip();
}

void ListBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_hint = QSize();
        updateGeometry();
    }
    QComboBox::changeEvent(event);
}

QSize ListBox::minimumSizeHint() const {
    const QSize wanted = sizeHint();
    if (m_minChars <= 0)
        return wanted;
    // The frame and the arrow as the style draws them, around minChars
    // average characters.
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QSize text(fontMetrics().averageCharWidth() * m_minChars, fontMetrics().height());
    const QSize narrow = style()->sizeFromContents(QStyle::CT_ComboBox, &opt, text, this);
    return {std::min(wanted.width(), narrow.width()), wanted.height()};
}

bool ListBox::showsWholeText() const {
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().horizontalAdvance(currentText()) <= field.width();
}

void ListBox::showPopup() {
    // The opened list shows every entry whole, however narrow the box.
    QAbstractItemView* list = view();
    list->setTextElideMode(Qt::ElideNone);
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QComboBox::showPopup();
}

void ListBox::resizeEvent(QResizeEvent* event) {
    QComboBox::resizeEvent(event);
    updateToolTip();
}

void ListBox::showEvent(QShowEvent* event) {
    QComboBox::showEvent(event);
    if (m_toolTipStale)
        updateToolTip();
}

void ListBox::updateToolTip() {
    // Measuring the chosen text shapes it; a list being filled changes its
    // text at every entry, and most lists are filled while hidden. A hidden
    // list is measured when it is shown.
    if (!isVisible()) {
        m_toolTipStale = true;
        return;
    }
    m_toolTipStale = false;
    setToolTip(showsWholeText() ? QString() : currentText());
}

} // namespace brumalo::views
