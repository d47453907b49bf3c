#pragma once
// Building blocks of the input views' grids: bold row captions, bold italic
// underlined column headers, bordered read-only boxes, and one height for
// every row, so that the panels that hide groups of controls line up with
// the captions beside them.

#include <QString>

class QComboBox;
class QGridLayout;
#include <QLabel>
class QWidget;

namespace brumalo::views {

[[nodiscard]] QLabel* captionLabel(const QString& text, QWidget* parent = nullptr);
[[nodiscard]] QLabel* headerLabel(const QString& text, QWidget* parent = nullptr);
// A read-only box with a single border (derived orientations, heights, lengths).
[[nodiscard]] QLabel* boxLabel(const QString& objectName, QWidget* parent = nullptr);

// The fewest characters a drop-down list shows when its window is narrow.
inline constexpr int kNarrowestListChars = 8;
// A pick-only drop-down list named `objectName` (a ListBox): as wide as its
// longest entry where there is room, never narrower than `minChars`
// characters (kNarrowestListChars for 0).
[[nodiscard]] QComboBox* makeList(const QString& objectName, QWidget* parent, int minChars = 0);

// The height of one row of the input grids (room for a two-line caption).
[[nodiscard]] int rowHeight();
// A grid whose rows 0..rows-1 all have the row height.
[[nodiscard]] QGridLayout* rowGrid(QWidget* owner, int rows);
// Places a widget in a cell, centred vertically; it keeps its place when hidden.
void place(QGridLayout* grid, QWidget* w, int row, int col, int rowSpan = 1, int colSpan = 1);
// A borderless panel with a row grid of its own, lining up with the view's rows.
[[nodiscard]] QWidget* panel(const QString& objectName, int rows, QGridLayout*& grid,
                             QWidget* parent = nullptr);
// A small label named `objectName` (in `side`) to the right of `w`, both in a
// borderless box that takes w's place in a grid: what a number in `w` stands
// for, such as the compass sign of a wall. `centred` keeps the pair in the
// middle of its cell (a column heading); otherwise `w` takes the width.
[[nodiscard]] QWidget* withSideLabel(QWidget* w, QLabel*& side, const QString& objectName,
                                     QWidget* parent, bool centred = false);
// The spacing between rows, the same on the view and on its panels.
inline constexpr int kRowSpacing = 6;

} // namespace brumalo::views
