/*
 * Shows an import plan before it is applied. A word-wrapped summary gives the counts of added,
 * changed and unchanged rows. A read-only table lists each changed row and then each added row: an
 * action word, the name, and one cell per number column of the schema. A changed cell reads
 * "before → after" only where the formatted texts differ. Import accepts and Cancel rejects, and
 * the caller acts on the result of exec.
 */
#include "editors/import_preview_dialog.h"

#include "model/number_text.h"
#include "model/units.h"
#include "views/view_context.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brumalo::editors {

namespace {

using views::qs;

// The cells compare these texts, not the doubles, so two values that format alike under the
// column's decimals show as one unchanged text.
QString numberText(const refdb::ColumnDef& column, double value) {
    return qs(model::formatFixed(value, column.decimals));
}

// "thickness, мм": the column as the file's header names it, with its unit.
QString headingOf(const refdb::ColumnDef& column) {
    QString heading = qs(column.name);
    if (column.american)
        heading += QLatin1Char(',') + qs(model::suffixOf(*column.american, model::kInternational));
    return heading;
}

} // namespace

ImportPreviewDialog::ImportPreviewDialog(const refdb::ImportPlan& plan,
                                         const refdb::TableSchema& schema, const QString& file,
                                         QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Импорт из CSV"));

    // Added and changed are counted from the listed rows, while unchanged is only a count: those
    // rows never appear in the table below.
    lblSummary = new QLabel(
        QStringLiteral("Файл «%1»: будет добавлено записей — %2, изменено — %3, без изменений — "
                       "%4.\nИзменения войдут в базу данных, если при закрытии окна ответить "
                       "«Да» на вопрос о сохранении.")
            .arg(QFileInfo(file).fileName())
            .arg(plan.added.size())
            .arg(plan.changed.size())
            .arg(plan.unchanged));
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);

    // The two leading columns hold the action and the name, so number column k of the schema lands
    // in table column k + 2.
    const int columns = static_cast<int>(schema.numbers.size()) + 2;
    // There is one table row per changed or added record, so an empty plan gives an empty table.
    tblRows = new QTableWidget(static_cast<int>(plan.added.size() + plan.changed.size()), columns);
    tblRows->setObjectName(QStringLiteral("tblRows"));
    tblRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblRows->verticalHeader()->setVisible(false);
    // The action column has a blank heading.
    QStringList headings{QString(), QStringLiteral("name")};
    for (const refdb::ColumnDef& c : schema.numbers)
        headings << headingOf(c);
    tblRows->setHorizontalHeaderLabels(headings);

    // The lambda captures r by reference, so each put writes into the current row. Each loop
    // increments r only after all its cells are filled.
    int r = 0;
    auto put = [&](int column, const QString& text) {
        tblRows->setItem(r, column, new QTableWidgetItem(text));
    };
    // change.before and change.row.numbers are indexed in schema.numbers order and must hold at
    // least that many values.
    for (const refdb::ImportChange& change : plan.changed) {
        put(0, QStringLiteral("Изменить"));
        put(1, qs(change.row.name));
        for (std::size_t k = 0; k < schema.numbers.size(); ++k) {
            const QString before = numberText(schema.numbers[k], change.before[k]);
            const QString after = numberText(schema.numbers[k], change.row.numbers[k]);
            // With 2 decimals, a before of 0.04 and an after of 0.05 give "0.04 → 0.05". If both
            // format as "0.05", the cell shows just "0.05".
            put(static_cast<int>(k) + 2,
                before == after ? after : before + QStringLiteral(" → ") + after);
        }
        ++r;
    }
    for (const refdb::TableRow& row : plan.added) {
        put(0, QStringLiteral("Добавить"));
        put(1, qs(row.name));
        for (std::size_t k = 0; k < schema.numbers.size(); ++k)
            put(static_cast<int>(k) + 2, numberText(schema.numbers[k], row.numbers[k]));
        ++r;
    }
    // Columns fit their contents first, then the last column takes any spare width.
    tblRows->resizeColumnsToContents();
    tblRows->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox;
    cmdImport = buttons->addButton(QStringLiteral("Импортировать"), QDialogButtonBox::AcceptRole);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdCancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(tblRows, 1);
    layout->addWidget(buttons);
    // Starts the window about 90 average characters wide and 24 lines tall.
    resize(fontMetrics().averageCharWidth() * 90, fontMetrics().height() * 24);
}

} // namespace brumalo::editors
