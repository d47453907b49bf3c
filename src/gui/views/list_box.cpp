#include "views/list_box.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace brumalo::views {

ListBox::ListBox(int minChars, QWidget* parent) : QComboBox(parent), m_minChars(minChars) {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::currentTextChanged, this, &ListBox::updateToolTip);
}

QSize ListBox::minimumSizeHint() const {
    const QSize wanted = QComboBox::minimumSizeHint();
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

void ListBox::updateToolTip() {
    setToolTip(showsWholeText() ? QString() : currentText());
}

} // namespace brumalo::views
