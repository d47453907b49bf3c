#include "refdb/record_editor.h"

#include "model/errors.h"
#include "model/number_text.h"
#include "model/text.h"
#include "model/units.h"
#include "refdb/edit_session.h"
#include "refdb/editor_host.h"
#include "refdb/parse_number.h"
#include "refdb/ref_table.h"

#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <optional>

namespace brumalo::refdb {

namespace {

using services::MessageAnswer;
using services::MessageButtons;
using services::MessageIcon;
using views::qs;
using views::str;

// A stored value as the database gives it.
QString storedText(const Value& v) {
    switch (v.type) {
    case Value::Type::Integer:
        return QString::number(v.integer);
    case Value::Type::Real:
        return QString::number(v.real, 'g', 15);
    case Value::Type::Text:
        return qs(v.text);
    case Value::Type::Null:
    case Value::Type::Blob:
        break;
    }
    return {};
}

} // namespace

RecordEditor::RecordEditor(EditorHost& host, TableKind kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_host(host), m_def(editorDef(kind)), m_schema(schemaOf(kind)),
      m_marks(m_schema.numbers.size() + 1, false) {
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
        m_session = std::make_unique<EditSession>(path, m_schema);
        m_session->cursor().moveFirst();
        showCurrentRow();
    } catch (const std::exception& e) {
        m_session.reset();
        disableEditing(false);
        warn(qs(model::toUpper(path + " - " + std::string(m_schema.table)) + "\n" + e.what()));
        return;
    }
    if (m_session->readOnly()) {
        disableEditing(true);
        warn(QStringLiteral("Файл базы данных недоступен для записи:\n%1\nЗаписи можно "
                            "просматривать и искать, но не изменять.")
                 .arg(qs(path)));
    }
    m_tableChanged = false;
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

bool RecordEditor::isReadOnly() const {
    return m_session && m_session->readOnly();
}

bool RecordEditor::writable() const {
    return m_session && !m_session->readOnly();
}

std::int16_t RecordEditor::units() const {
    return m_host.ctx.state.UnitSystem;
}

void RecordEditor::showRecordCount() {
    const int count = m_session ? m_session->cursor().count() : 0;
    dtaTable->setCaption(QStringLiteral("Всего записей: %1").arg(count));
    cmdFind->setEnabled(count > 1);
    cmdDelete->setEnabled(count > 1 && writable());
}

// The stored values of the current row into the boxes; in American units the
// converted columns are shown in American units. This is never an edit. The
// bar's row count follows (a row is shown after opening, adding, deleting).
void RecordEditor::showCurrentRow() {
    const std::vector<Value> row = m_session->cursor().read(m_schema.columns);
    m_showing = true;
    txtName->setText(storedText(row[0]));
    for (std::size_t k = 0; k < txtNumber.size(); ++k) {
        const Value& v = row[k + 1];
        if (m_schema.numbers[k].american && units() == model::kAmerican) {
            const std::optional<double> n = numberOf(v);
            txtNumber[k]->setText(shownOf(k, n ? *n : ParseNumber(storedText(v))));
        } else {
            txtNumber[k]->setText(storedText(v));
        }
    }
    m_showing = false;
    std::fill(m_marks.begin(), m_marks.end(), false);
    m_adding = false;
    showRecordCount();
}

// The number in box k in international units (unrounded, unclamped).
double RecordEditor::storedOf(std::size_t k) const {
    const ColumnDef& c = m_schema.numbers[k];
    const double shown = ParseNumber(txtNumber[k]->text());
    return c.american ? model::toStorage(*c.american, shown, units()) : shown;
}

// A value in international units as box k shows it, with the column's pattern.
QString RecordEditor::shownOf(std::size_t k, double stored) const {
    const ColumnDef& c = m_schema.numbers[k];
    const double shown = c.american ? model::toDisplay(*c.american, stored, units()) : stored;
    return qs(model::formatFixed(shown, c.decimals));
}

// The number in box k in international units within the column's limits; an
// empty, unreadable or too large number reads 0 and is clamped as any other.
double RecordEditor::clampedOf(std::size_t k) const {
    const ColumnDef& c = m_schema.numbers[k];
    double x = 0;
    try {
        x = storedOf(k);
    } catch (const OverflowError&) {
        x = 0; // the change of the box has emptied such a text already
    }
    if (!std::isfinite(x))
        x = 0;
    if (x < c.min)
        x = c.min;
    if (x > c.max)
        x = c.max;
    return x;
}

// What box `box` (0 the name) writes into its column: the name as typed (a
// blank name only into a row just added: leaving the box names it); a number
// in international units, within the limits, rounded to the column's pattern.
Value RecordEditor::columnValue(std::size_t box) const {
    Value v;
    if (box == 0) {
        v.type = Value::Type::Text;
        v.text = str(txtName->text());
        return v;
    }
    const ColumnDef& c = m_schema.numbers[box - 1];
    const double x = model::readLeadingNumber(model::formatFixed(clampedOf(box - 1), c.decimals));
    if (c.whole) {
        v.type = Value::Type::Integer;
        v.integer = static_cast<std::int64_t>(x);
    } else {
        v.type = Value::Type::Real;
        v.real = x;
    }
    return v;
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
    std::vector<std::string_view> columns;
    std::vector<Value> values;
    for (std::size_t box = 0; box < m_marks.size(); ++box)
        if (m_adding || m_marks[box]) {
            columns.push_back(m_schema.columns[box]);
            values.push_back(columnValue(box));
        }
    try {
        if (m_adding)
            m_session->cursor().add(columns, values);
        else if (!columns.empty())
            m_session->cursor().update(columns, values);
    } catch (const DuplicateNameError&) {
        m_checkFailed = true;
        m_host.ctx.messages.show(
            this, MessageIcon::Critical, services::programTitle(),
            QStringLiteral("Такое %1 уже есть в базе данных.").arg(lowerNameLabel()),
            MessageButtons::Ok);
        txtName->setFocus(Qt::OtherFocusReason);
        txtName->selectAll();
        return false;
    } catch (const std::exception& e) {
        m_checkFailed = true;
        warn(qs(e.what()));
        return false;
    }
    m_adding = false;
    m_checkFailed = false;
    return true;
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
    if (writable() && txtName->text().trimmed().isEmpty())
        txtName->setText(qs(UnnamedRow));
}

void RecordEditor::leaveNumber(std::size_t k) {
    if (writable() && m_marks[k + 1])
        txtNumber[k]->setText(shownOf(k, clampedOf(k)));
}

void RecordEditor::onBoxChanged(std::size_t box) {
    if (m_showing)
        return;
    m_marks[box] = true;
    if (box > 0) {
        // A number that no column can take empties its box.
        const std::size_t k = box - 1;
        bool tooLarge = false;
        try {
            const double x = storedOf(k);
            tooLarge = !std::isfinite(x);
            if (!tooLarge && m_schema.numbers[k].whole)
                (void)model::roundHalfEven32(x);
        } catch (const OverflowError&) {
            tooLarge = true;
        } catch (const std::exception& e) {
            warn(qs(e.what()));
            return;
        }
        if (tooLarge) {
            txtNumber[k]->setText(QString()); // a change of its own
            return;
        }
    }
    m_tableChanged = true;
}

void RecordEditor::moveTo(NavigationBar::Move where) {
    if (!m_session)
        return;
    run([&] {
        if (!leaveRow())
            return;
        TableCursor& cursor = m_session->cursor();
        switch (where) {
        case NavigationBar::Move::First:
            cursor.moveFirst();
            break;
        case NavigationBar::Move::Previous:
            cursor.movePrevious();
            if (cursor.eof())
                cursor.moveFirst();
            break;
        case NavigationBar::Move::Next:
            cursor.moveNext();
            if (cursor.eof())
                cursor.moveLast();
            break;
        case NavigationBar::Move::Last:
            cursor.moveLast();
            break;
        }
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
        m_adding = true;
        txtName->setText(QStringLiteral(" "));
        for (std::size_t k = 0; k < txtNumber.size(); ++k)
            txtNumber[k]->setText(shownOf(k, m_schema.numbers[k].newRow));
        m_tableChanged = true;
        if (checkCurrentRow())
            showCurrentRow(); // the new row, the last one
        txtName->setFocus(Qt::OtherFocusReason);
        txtName->selectAll();
    });
}

void RecordEditor::deleteRecord() {
    if (!writable() || m_session->cursor().count() <= 1)
        return;
    run([&] {
        if (m_host.ctx.messages.show(this, MessageIcon::Question, services::programTitle(),
                                     QStringLiteral("Удалить текущую запись?"),
                                     MessageButtons::YesNo) != MessageAnswer::Yes)
            return;
        TableCursor& cursor = m_session->cursor();
        if (m_adding) {
            // The new row in the boxes was never written: it just goes, and
            // the last row of the table becomes current.
            m_adding = false;
            cursor.moveLast();
        } else {
            cursor.remove(); // the next row becomes current, or the new last one
        }
        m_tableChanged = true;
        showCurrentRow();
    });
}

void RecordEditor::findRecord() {
    if (!m_session)
        return;
    run([&] {
        if (!leaveRow())
            return;
        TableCursor& cursor = m_session->cursor();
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
            if (storedText(cursor.read("name")).contains(wanted, Qt::CaseInsensitive)) {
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
    if (!m_session) {
        QDialog::reject();
        return;
    }
    run([&] {
        leaveBoxes();
        if (m_tableChanged) {
            closeWithChanges();
            return;
        }
        try {
            m_session->commit(); // the transaction holds nothing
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
            m_session->commit();
        } catch (const std::exception& e) {
            if (m_session->inTransaction()) {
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
            m_session->rollback();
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
    m_session.reset();
    if (reload) {
        // Reloading reference data never marks the project as changed.
        const bool dirty = m_host.ctx.state.IsDirty;
        m_def.reload(m_host.views);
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

void openEditor(EditorHost& host, TableKind kind, QWidget* parent) {
    RecordEditor editor(host, kind, parent);
    editor.exec();
}

} // namespace brumalo::refdb
