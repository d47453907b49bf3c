#pragma once
// RecordEditor: the reference editors frmIsol, frmFen and frmCity — one
// window built from the editor's texts (editor_defs.h) and its table's
// layout (refdb/schema.h).
//
// Data flow. Opening connects a RecordEdit (refdb/record_edit.h: an
// EditSession with its own connection and one transaction, and the editing
// rules) to DatabasePath and shows the first row. The boxes are the only
// buffer of the current row: showing a row writes the texts RecordEdit gives
// into them; every change of a box's text is passed to RecordEdit, which marks
// it (or has the box emptied), and so is every leave of a box, whose text
// RecordEdit may replace (a blank name, a number beyond the column's limits).
// Before the editor leaves a row — a move of the bar, an addition, a search,
// closing — checkCurrentRow has RecordEdit write the boxes' texts into the
// row; a duplicate name or another failure cancels that action and the row
// stays current with the input. Closing with changes asks: Yes commits,
// reloads the table's picklists and refreshes every view; No rolls back, so
// the file stays as it was at opening; Cancel stays.
//
// The table in and out as CSV: an export writes the rows the editor sees, its
// own uncommitted edits included; an import shows what it will add and
// change, then writes it into the editor's transaction like any other edit,
// so that the closing question's No undoes it too.

#include "editors/editor_defs.h"
#include "editors/editor_widgets.h"
#include "refdb/record_edit.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace brumalo::editors {

struct EditorHost;

class RecordEditor final : public QDialog {
    Q_OBJECT
public:
    // Opens the editor: connected to the table, read-only when the database
    // file cannot be written, or unconnected when the table is unavailable.
    RecordEditor(EditorHost& host, refdb::TableKind kind, QWidget* parent = nullptr);
    ~RecordEditor() override;

    // The editor's commands.
    void moveTo(NavigationBar::Move where);
    void addRecord();
    void deleteRecord();
    void findRecord();
    // "Импорт из CSV..." and "Экспорт в CSV..." (record_editor_csv.cpp).
    void importCsv();
    void exportCsv();
    // Closing ("Закрыть", Esc, the window's close button).
    void reject() override;

    [[nodiscard]] bool isConnected() const { return m_edit != nullptr; }
    [[nodiscard]] bool isReadOnly() const { return m_edit && !m_edit->writable(); }
    [[nodiscard]] bool tableChanged() const { return m_edit && m_edit->tableChanged(); }
    [[nodiscard]] bool checkFailed() const { return m_edit && m_edit->checkFailed(); }

    QLabel* lblName;
    EditorBox* txtName;
    QLabel* lblNameHint;            // shown when a typed name was cut to the table's width
    std::vector<QLabel*> lblNumber; // in the layout's column order
    std::vector<EditorBox*> txtNumber;
    QPushButton* cmdFind;
    QPushButton* cmdAddNew;
    QPushButton* cmdDelete;
    QPushButton* cmdImport;
    QPushButton* cmdExport;
    QPushButton* cmdClose;
    NavigationBar* dtaTable;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void connectTable();
    void disableEditing(bool browsing);
    void showRecordCount();
    void showCurrentRow();
    // Texts into the boxes as typed ones: each is a change.
    void typeTexts(const std::vector<std::string>& texts);
    [[nodiscard]] std::vector<std::string> boxTexts() const;
    [[nodiscard]] bool checkCurrentRow();
    void leaveBoxes();
    // Before leaving the row: every box's leave step, then checkCurrentRow.
    [[nodiscard]] bool leaveRow();
    void leaveName();
    void leaveNumber(std::size_t k);
    void onBoxChanged(std::size_t box);
    void closeWithChanges();
    void finish(bool reload);
    // Writes the current row, as leaving it would; false when it cannot be.
    [[nodiscard]] bool commitCurrentRow();
    void importFile(const QString& path);

    [[nodiscard]] bool writable() const { return m_edit && m_edit->writable(); }
    [[nodiscard]] std::int16_t units() const;
    [[nodiscard]] EditorBox* boxAt(std::size_t box) const;
    [[nodiscard]] QString lowerNameLabel() const;
    void run(const std::function<void()>& action);
    void warn(const QString& text);

    EditorHost& m_host;
    const EditorDef& m_def;
    const refdb::TableSchema& m_schema;
    std::unique_ptr<refdb::RecordEdit> m_edit;
    bool m_showing = false; // a row is being put into the boxes
};

} // namespace brumalo::editors
