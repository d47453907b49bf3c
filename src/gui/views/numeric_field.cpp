#include "views/numeric_field.h"

#include "model/errors.h"
#include "model/field_entry.h"
#include "model/number_text.h"
#include "views/wheel_guard.h"

#include <QFocusEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace brumalo::views {

NumericField::NumericField(ViewContext& ctx, const FieldDef& def, int index, QWidget* parent)
    : QLineEdit(parent), m_ctx(ctx), m_def(def), m_index(index) {
    setObjectName(controlName(def.name, index));
    guardWheel(this);
    passUndoKeys(this);
    connect(this, &QLineEdit::textChanged, this, &NumericField::onTextChanged);
}

std::int32_t& NumericField::value() const {
    return m_def.field(m_ctx.state.Record, m_index);
}

void NumericField::copyFrom(const NumericField& source) {
    settle();
    {
        const QSignalBlocker quiet(this);
        setText(source.text());
    }
    m_ctx.handle([&] {
        value() = source.value();
        afterStore();
    });
}

void NumericField::afterStore() {
    m_ctx.changed(this);
    if (sideEffect)
        sideEffect();
}

void NumericField::put(std::int32_t stored, bool empty) {
    if (stored != m_saidOf)
        settle();
    const QSignalBlocker quiet(this);
    setText(empty ? QString() : qs(model::displayText(m_def.kind, stored, m_ctx.state.UnitSystem)));
}

void NumericField::show(const project::ShownProject& shown) {
    // The program's record is the shown record by now.
    put(value(), shown.isEmptied(m_def, m_index));
}

void NumericField::onTextChanged(const QString& text) {
    // An edit corrects what the field said; its own rewrite does not.
    if (!m_rewriting)
        settle();
    const std::string typed = str(text);
    // A failure goes the way of every control's: shown at once.
    m_ctx.handle([&] {
        const auto us = m_ctx.state.UnitSystem;
        try {
            const model::ParsedEntry entry = model::parseEntry(m_def.kind, typed, us);
            value() = entry.stored;
            // A text the reading cut is said at once, not found out later.
            if (entry.cut)
                say("Текст «" + typed + "» прочитан не целиком: записано " +
                    model::displayText(m_def.kind, entry.stored, us) + " (допустимо " +
                    rangeText(m_def, us) + ").");
            afterStore();
        } catch (const OverflowError&) {
            // Too large for the field: it empties itself, which stores 0.
            setText(QString());
            say("Число «" + typed + "» слишком велико: поле очищено, записано 0 (допустимо " +
                rangeText(m_def, us) + ").");
        }
    });
}

void NumericField::say(const std::string& text) {
    m_said = text;
    m_saidOf = value();
    m_ctx.tell(text);
    setToolTip(qs(text));
    update();
}

void NumericField::settle() {
    if (m_said.empty())
        return;
    m_ctx.withdraw(m_said);
    m_said.clear();
    setToolTip(QString());
    update();
}

void NumericField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (!marked())
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(Qt::red), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void NumericField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    SelectAllText(this, event->reason());
}

void SelectAllText(QLineEdit* field, Qt::FocusReason reason) {
    field->selectAll();
    // A mouse click that gave the focus would place the cursor afterwards.
    if (reason == Qt::MouseFocusReason)
        QTimer::singleShot(0, field, [field] {
            if (field->hasFocus())
                field->selectAll();
        });
}

void NumericField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    clampAndReformat();
    // What was typed, with its clamp and what it copied, is one edit.
    m_ctx.endEdit();
}

void NumericField::clampAndReformat() {
    const model::LeftField left =
        model::leaveField(m_def, str(text()), m_ctx.state.UnitSystem, extraClamp);
    {
        // An unchanged text stores nothing again, so merely passing through a
        // field does not mark the project changed.
        const QScopedValueRollback rewriting(m_rewriting, true);
        setText(qs(left.text));
    }
    // A value kept in range, or a fraction rounded to the whole number the
    // field holds, is said at once, in the units shown.
    if (!left.note.empty())
        say(left.note);
}

} // namespace brumalo::views
