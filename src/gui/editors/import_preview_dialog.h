#pragma once
// What an import from CSV will do to a reference table, shown before it is
// done: how many rows it adds, changes and leaves alone, and a list of the
// rows added and changed with their numbers (a changed number as "old →
// new"), in the units the table stores, as the file gives them.
// "Импортировать" goes on; "Отмена" (or Esc) leaves the table as it is.

#include "refdb/table_import.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace brumalo::editors {

class ImportPreviewDialog final : public QDialog {
    Q_OBJECT
public:
    ImportPreviewDialog(const refdb::ImportPlan& plan, const refdb::TableSchema& schema,
                        const QString& file, QWidget* parent = nullptr);

    QLabel* lblSummary;
    QTableWidget* tblRows;
    QPushButton* cmdImport;
    QPushButton* cmdCancel;
};

} // namespace brumalo::editors
