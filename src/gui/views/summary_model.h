#pragma once
// The room summary as a Qt table model, for the summary window's table view:
// one row a room in the order shown, then the totals row, which always stays
// last. Every text is the core table's own (summary::Row::text,
// summary::Totals::text): the model formats nothing itself, so the window,
// the exports and the command line show the same cells.
//
// Roles: the display text (a heading in lines, headerLines); numbers aligned right; the totals row
// in bold; a room without figures greyed, its reason as the tooltip of every cell (a room's note,
// such as a file cut short, on its note cell). The label of a room can be edited in place (the
// summary's own text, not the project's). sort() orders the rooms by a column as
// summary::SummaryTable::sortedOrder does; the rooms' order in the summary itself is not changed by
// it.

#include "summary/summary_table.h"

#include <QAbstractTableModel>
#include <cstddef>
#include <vector>

namespace brumalo::views {

class SummaryModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SummaryModel(summary::SummaryTable& table, QObject* parent = nullptr);

    // The table changed (filled, a row rerun, rooms added, removed or moved,
    // the factor): shown anew in the summary's own order.
    void refresh();
    // The figures of some rooms changed (rerun), the rooms and their order
    // the same: every cell is shown anew, the selection kept; a sorted view
    // sorts again by its column (`sortColumn`, -1 when not sorted).
    void updated(int sortColumn, Qt::SortOrder order);
    // The table rows in the order shown.
    [[nodiscard]] const std::vector<std::size_t>& order() const { return m_order; }

    // The table row shown at view row `row`; none for the totals row.
    [[nodiscard]] std::optional<std::size_t> tableRow(int row) const;
    // The view row of the totals.
    [[nodiscard]] int totalsRow() const { return static_cast<int>(m_order.size()); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void sort(int column, Qt::SortOrder order) override;

    // A heading in short lines, so that a column is about as wide as its
    // figures: "Ограждения\n(разн. темп.)\n(Вт)", "Вентиляция/\nинфильтрация\n(Вт)".
    [[nodiscard]] static QString headerLines(QString heading);

signals:
    // The user gave room `tableRow` (the summary's order) a new label.
    void labelEdited(std::size_t tableRow, const QString& label);

private:
    [[nodiscard]] static summary::Column columnAt(int column);
    void resetOrder();

    summary::SummaryTable& m_table;
    std::vector<std::size_t> m_order; // table rows in the order shown
};

} // namespace brumalo::views
