#include "views/numeric_field.h"

#include "model/errors.h"
#include "model/field_entry.h"
#include "model/number_text.h"
#include "views/wheel_guard.h"

#include <QFocusEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace brumalo::views {

NumericField::NumericField(ViewContext& ctx, const FieldDef& def, int index, QWidget* parent)
    : QLineEdit(parent), m_ctx(ctx), m_def(def), m_index(index) {
    setObjectName(controlName(def.name, index));
    guardWheel(this);
    connect(this, &QLineEdit::textChanged, this, &NumericField::onTextChanged);
}

std::int32_t& NumericField::value() const {
    return m_def.field(m_ctx.state.Record, m_index);
}

void NumericField::copyFrom(const NumericField& source) {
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
    m_ctx.changed();
    if (sideEffect)
        sideEffect();
}

void NumericField::put(std::int32_t stored, bool empty) {
    const QSignalBlocker quiet(this);
    setText(empty ? QString() : qs(model::displayText(m_def.kind, stored, m_ctx.state.UnitSystem)));
}

void NumericField::show(const project::ShownProject& shown) {
    // The program's record is the shown record by now.
    put(value(), shown.isEmptied(m_def, m_index));
}

void NumericField::onTextChanged(const QString& text) {
    // A failure goes the way of every control's: shown at once.
    m_ctx.handle([&] {
        const auto us = m_ctx.state.UnitSystem;
        try {
            const model::ParsedEntry entry = model::parseEntry(m_def.kind, str(text), us);
            value() = entry.stored;
            // A text the reading cut is said at once, not found out later.
            if (entry.cut)
                m_ctx.tell("Текст «" + str(text) + "» прочитан не целиком: записано " +
                           model::displayText(m_def.kind, entry.stored, us) + " (допустимо " +
                           rangeText(m_def, us) + ").");
            afterStore();
        } catch (const OverflowError&) {
            // Too large for the field: it empties itself, which stores 0.
            m_ctx.tell("Число «" + str(text) +
                       "» слишком велико: поле очищено, записано 0 (допустимо " +
                       rangeText(m_def, us) + ").");
            setText(QString());
        }
    });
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
}

void NumericField::clampAndReformat() {
    const model::LeftField left =
        model::leaveField(m_def, str(text()), m_ctx.state.UnitSystem, extraClamp);
    // A value kept in range, or a fraction rounded to the whole number the
    // field holds, is said at once, in the units shown.
    if (!left.note.empty())
        m_ctx.tell(left.note);
    // An unchanged text stores nothing again, so merely passing through a
    // field does not mark the project changed.
    setText(qs(left.text));
}

} // namespace brumalo::views
