#include "editors/record_editor.h"

#include "editors/editor_host.h"
#include "editors/parse_number.h"
#include "model/text.h"
#include "refdb/ref_table.h"

#include <QLabel>
#include <QPushButton>

namespace brumalo::editors {

namespace {

using services::MessageAnswer;
using services::MessageButtons;
using services::MessageIcon;
using views::qs;
using views::str;

// A number typed in a box, read in the user's regional format.
double readTyped(const std::string& text) {
    return ParseNumber(qs(text));
}

} // namespace

RecordEditor::RecordEditor(EditorHost& host, refdb::TableKind kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_host(host), m_def(editorDef(kind)), m_schema(refdb::schemaOf(kind)) {
    buildLayout();
    connectTable();
}

RecordEditor::~RecordEditor() {
    // The boxes lose the focus while the dialog's children are destroyed;
    // by then this object is gone.
    txtName->onLeave = nullptr;
    txtName->disconnect(this);
    for (EditorBox* box : txtNumber) {
        box->onLeave = nullptr;
        box->disconnect(this);
    }
}

void RecordEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centreOnScreen(this);
}

void RecordEditor::connectTable() {
    if (!m_def.source(m_host.ctx.tables).connected()) {
        disableEditing(false); // the table did not load for the views
        return;
    }
    const std::string& path = m_host.ctx.state.DatabasePath;
    try {
        m_edit = std::make_unique<refdb::RecordEdit>(path, m_schema, units(), readTyped);
        showCurrentRow();
    } catch (const std::exception& e) {
        m_edit.reset();
        disableEditing(false);
        warn(qs(model::toUpper(path + " - " + std::string(m_schema.table)) + "\n" + e.what()));
        return;
    }
    if (!m_edit->writable()) {
        disableEditing(true);
        warn(QStringLiteral("Файл базы данных недоступен для записи:\n%1\nЗаписи можно "
                            "просматривать и искать, но не изменять.")
                 .arg(qs(path)));
    }
}

// Without a table nothing can be done; a table that cannot be written can
// still be browsed and searched.
void RecordEditor::disableEditing(bool browsing) {
    cmdAddNew->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdFind->setEnabled(browsing && cmdFind->isEnabled());
    cmdImport->setEnabled(false);
    cmdExport->setEnabled(browsing);
    dtaTable->setEnabled(browsing);
    txtName->setReadOnly(true);
    for (EditorBox* box : txtNumber)
        box->setReadOnly(true);
}

std::int16_t RecordEditor::units() const {
    return m_host.ctx.state.UnitSystem;
}

void RecordEditor::showRecordCount() {
    const int count = m_edit ? m_edit->cursor().count() : 0;
    dtaTable->setCaption(QStringLiteral("Всего записей: %1").arg(count));
    cmdFind->setEnabled(count > 1);
    cmdDelete->setEnabled(count > 1 && writable());
}

// The current row into the boxes, as RecordEdit shows it; this is never an
// edit. The bar's row count follows (a row is shown after opening, adding,
// deleting).
void RecordEditor::showCurrentRow() {
    const std::vector<std::string> texts = m_edit->currentRow();
    m_showing = true;
    for (std::size_t box = 0; box < texts.size(); ++box)
        boxAt(box)->setText(qs(texts[box]));
    m_showing = false;
    lblNameHint->hide();
    showRecordCount();
}

void RecordEditor::typeTexts(const std::vector<std::string>& texts) {
    for (std::size_t box = 0; box < texts.size(); ++box)
        boxAt(box)->setText(qs(texts[box]));
}

std::vector<std::string> RecordEditor::boxTexts() const {
    std::vector<std::string> texts;
    for (std::size_t box = 0; box <= txtNumber.size(); ++box)
        texts.push_back(str(boxAt(box)->text()));
    return texts;
}

// Box 0 the name, then the numbers.
EditorBox* RecordEditor::boxAt(std::size_t box) const {
    return box == 0 ? txtName : txtNumber[box - 1];
}

QString RecordEditor::lowerNameLabel() const {
    return QString::fromUtf8(m_def.nameLabel).toLower();
}

// Writes the changed boxes into the current row (all of them into a new
// row). False, with the reason shown, when the row cannot be written; the
// boxes keep the input.
bool RecordEditor::checkCurrentRow() {
    if (!writable())
        return true;
    const refdb::RecordEdit::WriteResult written = m_edit->writeRow(boxTexts());
    switch (written.outcome) {
    case refdb::RecordEdit::Write::Done:
        return true;
    case refdb::RecordEdit::Write::DuplicateName:
        m_host.ctx.messages.show(
            this, MessageIcon::Critical, services::programTitle(),
            QStringLiteral("Такое %1 уже есть в базе данных.").arg(lowerNameLabel()),
            MessageButtons::Ok);
        txtName->setFocus(Qt::OtherFocusReason);
        txtName->selectAll();
        return false;
    case refdb::RecordEdit::Write::Failed:
        warn(qs(written.reason));
        return false;
    }
    return false;
}

// The box being edited is treated as left: the name box first, then the
// numbers, in screen order.
bool RecordEditor::leaveRow() {
    leaveBoxes();
    return checkCurrentRow();
}

void RecordEditor::leaveBoxes() {
    leaveName();
    for (std::size_t k = 0; k < txtNumber.size(); ++k)
        leaveNumber(k);
}

void RecordEditor::leaveName() {
    if (!m_edit)
        return;
    if (const std::optional<std::string> shown = m_edit->leaveName(str(txtName->text())))
        txtName->setText(qs(*shown));
}

void RecordEditor::leaveNumber(std::size_t k) {
    if (!m_edit)
        return;
    if (const std::optional<std::string> shown = m_edit->leaveNumber(k, str(txtNumber[k]->text())))
        txtNumber[k]->setText(qs(*shown));
}

void RecordEditor::onBoxChanged(std::size_t box) {
    if (m_showing || !m_edit)
        return;
    bool kept = true;
    try {
        kept = m_edit->edit(box, str(boxAt(box)->text()));
    } catch (const std::exception& e) {
        warn(qs(e.what()));
        return;
    }
    if (!kept)
        boxAt(box)->setText(QString()); // a change of its own
}

void RecordEditor::moveTo(NavigationBar::Move where) {
    if (!m_edit)
        return;
    run([&] {
        if (!leaveRow())
            return;
        m_edit->moveTo(where);
        showCurrentRow();
    });
}

void RecordEditor::addRecord() {
    if (!writable())
        return;
    run([&] {
        if (!leaveRow())
            return;
        // The new row's values go into the boxes as typed ones: changed.
        typeTexts(m_edit->startNewRow());
        if (checkCurrentRow())
            showCurrentRow(); // the new row, the last one
        txtName->setFocus(Qt::OtherFocusReason);
        txtName->selectAll();
    });
}

void RecordEditor::deleteRecord() {
    if (!writable() || m_edit->cursor().count() <= 1)
        return;
    run([&] {
        if (m_host.ctx.messages.show(this, MessageIcon::Question, services::programTitle(),
                                     QStringLiteral("Удалить текущую запись?"),
                                     MessageButtons::YesNo) != MessageAnswer::Yes)
            return;
        m_edit->deleteRow();
        showCurrentRow();
    });
}

void RecordEditor::findRecord() {
    if (!m_edit)
        return;
    run([&] {
        if (!leaveRow())
            return;
        refdb::TableCursor& cursor = m_edit->cursor();
        const std::int64_t remembered = cursor.bookmark();
        cursor.moveFirst();
        showCurrentRow();
        QString& last = m_host.lastFindTextOf(m_def.kind);
        const QString wanted =
            m_host.findInput.askFindText(this, QStringLiteral("Введите %1:").arg(lowerNameLabel()),
                                         last, static_cast<int>(m_schema.nameWidth));
        if (wanted.isEmpty()) { // cancelled
            cursor.gotoBookmark(remembered);
            showCurrentRow();
            return;
        }
        last = wanted;
        for (cursor.moveFirst(); !cursor.eof(); cursor.moveNext())
            if (qs(refdb::storedText(cursor.read("name"))).contains(wanted, Qt::CaseInsensitive)) {
                showCurrentRow();
                return;
            }
        cursor.moveLast();
        showCurrentRow();
        m_host.ctx.messages.show(this, MessageIcon::Information, services::programTitle(),
                                 QStringLiteral("Запись не найдена."), MessageButtons::Ok);
        cursor.gotoBookmark(remembered);
        showCurrentRow();
    });
}

void RecordEditor::reject() {
    if (!m_edit) {
        QDialog::reject();
        return;
    }
    run([&] {
        leaveBoxes();
        if (m_edit->tableChanged()) {
            closeWithChanges();
            return;
        }
        try {
            m_edit->session().commit(); // the transaction holds nothing
        } catch (const std::exception& e) {
            warn(qs(e.what())); // and so nothing is lost
        }
        finish(false);
    });
}

void RecordEditor::closeWithChanges() {
    switch (m_host.ctx.messages.show(this, MessageIcon::Question, services::programTitle(),
                                     QStringLiteral("Сохранить изменения в базе данных?"),
                                     MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
        // The edits of the current row belong to what is saved.
        if (!checkCurrentRow())
            return;
        try {
            m_edit->session().commit();
        } catch (const std::exception& e) {
            if (m_edit->session().inTransaction()) {
                warn(qs(e.what())); // the editor stays open: Yes again, or No
                return;
            }
            warn(qs(e.what()) + QStringLiteral("\nИзменения не сохранены."));
            finish(false);
            return;
        }
        finish(true);
        return;
    case MessageAnswer::No:
        try {
            m_edit->session().rollback();
        } catch (const std::exception& e) {
            warn(qs(e.what())); // closing the connection rolls back what is left
        }
        finish(false);
        return;
    case MessageAnswer::Cancel:
    case MessageAnswer::Ok:
        return;
    }
}

// Closes the editor, ending its connection (which rolls back whatever was not
// committed); after a commit the views take the table anew.
void RecordEditor::finish(bool reload) {
    m_edit.reset();
    if (reload) {
        // Reloading reference data never marks the project as changed.
        const bool dirty = m_host.ctx.state.IsDirty;
        m_def.reload(m_host.ctx, m_host.views);
        views::RefreshAllViews(m_host.ctx, m_host.views);
        m_host.ctx.state.IsDirty = dirty;
    }
    QDialog::reject();
}

void RecordEditor::run(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        warn(qs(e.what()));
    }
}

void RecordEditor::warn(const QString& text) {
    // While opening, the window is not shown yet.
    m_host.ctx.messages.warning(isVisible() ? this : parentWidget(), text);
}

void openEditor(EditorHost& host, refdb::TableKind kind, QWidget* parent) {
    RecordEditor editor(host, kind, parent);
    editor.exec();
}

} // namespace brumalo::editors
