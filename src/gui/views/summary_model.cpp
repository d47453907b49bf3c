/*
 * Presents `summary::SummaryTable` as a Qt table model. `m_order` maps each view row to a table
 * row, and one extra view row past its end is the totals row. `resetOrder` restores the table's
 * own order and `refresh` wraps that in a model reset. `sort` replaces `m_order` with the table's
 * sorted order and remaps persistent indexes, so selections and open editors follow their room.
 * `data`, `flags` and `setData` all go through `tableRow` to tell rooms from the totals; only
 * labels are editable, and each change is reported through `labelEdited`.
 */
#include "views/summary_model.h"

#include "views/view_context.h"

#include <QBrush>
#include <QFont>
#include <QPalette>
#include <QRegularExpression>
#include <numeric>
#include <optional>

namespace brumalo::views {

using summary::Column;
using summary::ColumnKind;

SummaryModel::SummaryModel(summary::SummaryTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {
    resetOrder();
}

void SummaryModel::resetOrder() {
    m_order.resize(m_table.rows().size());
    // Identity order. For example, three rooms give {0,1,2}, and the totals sit at view row 3.
    std::iota(m_order.begin(), m_order.end(), std::size_t{0});
}

void SummaryModel::refresh() {
    // The reset brackets the order change, so attached views drop indexes into the old order.
    beginResetModel();
    resetOrder();
    endResetModel();
}

void SummaryModel::updated(int sortColumn, Qt::SortOrder order) {
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    // A sort column of -1 keeps the order as it is.
    if (sortColumn >= 0)
        sort(sortColumn, order);
}

QString SummaryModel::headerLines(QString heading) {
    // A slash between two long words ends a line ("Вентиляция/", not "Вт/м²");
    // then the words are packed into lines of kHeaderLine characters at most
    // (a longer word stands alone).
    constexpr qsizetype kHeaderLine = 13;
    // A slash breaks the line only between runs of at least five word characters. For example,
    // "Вентиляция/инфильтрация (Вт)" becomes "Вентиляция/\nинфильтрация (Вт)".
    static const QRegularExpression slash(QStringLiteral("(?<=\\w{5})/(?=\\w{5})"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    heading.replace(slash, QStringLiteral("/\n"));
    QStringList lines;
    for (const QString& part : heading.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString& word : part.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // A line is closed when adding the next word would pass 13 characters. For example,
            // "инфильтрация" (12) plus " (Вт)" would make 17, so "(Вт)" starts a new line. A word
            // longer than 13 still goes onto an empty line alone.
            if (!line.isEmpty() && line.size() + 1 + word.size() > kHeaderLine) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

Column SummaryModel::columnAt(int column) {
    return summary::columns().at(static_cast<std::size_t>(column)).column;
}

std::optional<std::size_t> SummaryModel::tableRow(int row) const {
    // The totals row, and any row outside the rooms, yields no table row.
    if (row < 0 || row >= totalsRow())
        return std::nullopt;
    return m_order[static_cast<std::size_t>(row)];
}

int SummaryModel::rowCount(const QModelIndex& parent) const {
    // A flat table: indexes with a valid parent have no children.
    return parent.isValid() ? 0 : totalsRow() + 1;
}

int SummaryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : summary::kColumnCount;
}

QVariant SummaryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Column column = columnAt(index.column());
    // Alignment is answered before the totals check, so the totals row aligns like the rooms.
    if (role == Qt::TextAlignmentRole) // numbers to the right, in every row
        return QVariant::fromValue(summary::columnDef(column).kind != ColumnKind::Text
                                       ? Qt::AlignRight | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
    const std::optional<std::size_t> at = tableRow(index.row());
    if (!at) { // the totals
        const summary::Totals& totals = m_table.totals();
        switch (role) {
        case Qt::DisplayRole:
            return qs(totals.text(column));
        case Qt::FontRole: {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        case Qt::ToolTipRole:
            // The totals tooltip appears only when `missing` is greater than 0.
            return totals.missing > 0 ? qs(totals.caption()) : QVariant();
        default:
            return {};
        }
    }
    const summary::Row& row = m_table.rows()[*at];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return qs(row.text(column));
    case Qt::ForegroundRole:
        // A room with a failure is drawn in the palette's disabled text colour.
        if (row.failure)
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::ToolTipRole:
        // A failure reason takes precedence over the note and the path, on every cell of the row.
        if (row.failure)
            return qs(row.failure->reason);
        if (column == Column::Note && !row.note.empty())
            return qs(row.note);
        if (column == Column::Label)
            return qs(row.path);
        return {};
    default:
        return {};
    }
}

QVariant SummaryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    return headerLines(qs(summary::headingOf(columnAt(section), m_table.unitSystem())));
}

Qt::ItemFlags SummaryModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    // Selectable is removed for the totals row, and editable is never added there.
    if (!tableRow(index.row())) // the totals are no room to select, move or remove
        return f & ~Qt::ItemIsSelectable;
    // Only the label column can be edited.
    if (columnAt(index.column()) == Column::Label)
        f |= Qt::ItemIsEditable;
    return f;
}

bool SummaryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // `flags` has already rejected the totals row, so `tableRow` holds a value here.
    const std::size_t at = *tableRow(index.row());
    const QString label = value.toString();
    // An unchanged label returns false and emits nothing.
    if (qs(m_table.rows()[at].label) == label)
        return false;
    m_table.setLabel(at, str(label));
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit labelEdited(at, label);
    return true;
}

void SummaryModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // A selection or an open editor stays on its room (the totals stay last).
    const QModelIndexList before = persistentIndexList();
    // Before the order changes, the room of each persistent index is recorded; the totals row maps
    // to `nullopt`.
    std::vector<std::optional<std::size_t>> rooms;
    rooms.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& i : before)
        rooms.push_back(tableRow(i.row()));
    m_order = m_table.sortedOrder(columnAt(column), order == Qt::AscendingOrder);
    // Inverse of the new order. For example, `m_order` {2,0,1} gives `rowOf` {1,2,0}, so room 2 is
    // now at view row 0.
    std::vector<int> rowOf(m_order.size());
    for (std::size_t k = 0; k < m_order.size(); ++k)
        rowOf[m_order[k]] = static_cast<int>(k);
    QModelIndexList after;
    for (qsizetype k = 0; k < before.size(); ++k) {
        const auto& room = rooms[static_cast<std::size_t>(k)];
        // Totals indexes move to the totals row, which is still last.
        after << index(room ? rowOf[*room] : totalsRow(), before[k].column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace brumalo::views
