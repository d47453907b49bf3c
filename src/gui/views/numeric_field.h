#pragma once
// NumericField: the one entry field for every number of the input views.
//
// Its text is the only editing buffer. Every change of the text (a key, a
// paste, a text set by the program) reads the leading number, converts it
// from the shown unit, rounds it halves-to-even and stores it into its record
// field at once, without range checks, then sets IsDirty and runs the field's
// side effect. Leaving the field clamps the value to its range (and the extra
// clamp), rewrites the text in display form, and that rewrite stores the
// final value. A number too large for the field empties it (storing 0).

#include "model/units.h"
#include "views/view_context.h"

#include <QLineEdit>
#include <cstdint>
#include <functional>

namespace brumalo::views {

// The largest value of the fields without a range of their own.
inline constexpr std::int32_t kFieldMax = 999999999;

// One family of fields: its record field, kind and range in stored units.
struct FieldDef {
    const char* name; // control name, e.g. "txtIsolCount"
    model::Kind kind;
    std::int32_t min, max;
    std::int32_t& (*field)(model::ProjectRecord&, int index);
};

// An entry of a view's field table: a single record field, or the element
// of a record array that the control's index selects.
#define BRUMALO_FIELD(var, name, kind, lo, hi, member)                                             \
    const FieldDef var {                                                                           \
        name, kind, lo, hi, [](model::ProjectRecord& r, int) -> std::int32_t& { return r.member; } \
    }
#define BRUMALO_ARRAY_FIELD(var, name, kind, lo, hi, member)                                       \
    const FieldDef var {                                                                           \
        name, kind, lo, hi,                                                                        \
            [](model::ProjectRecord& r, int i) -> std::int32_t& { return r.member[i]; }            \
    }

class NumericField final : public QLineEdit {
    Q_OBJECT
public:
    NumericField(ViewContext& ctx, const FieldDef& def, int index, QWidget* parent = nullptr);

    // Runs after a value is stored (the height mirror, the length copy...).
    std::function<void()> sideEffect;
    // Applied after the range when the field is left (stored units).
    std::function<double(double)> extraClamp;

    // Sets the text as the program does (the refresh, the length copy): the
    // change handling runs once even when the text is already shown, so the
    // record always takes the shown value.
    void assign(const QString& text);
    // Shows `stored` in display form (and so stores it back).
    void showValue(std::int32_t stored);
    // The record field this control writes.
    [[nodiscard]] std::int32_t& value() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onTextChanged(const QString& text);
    void clampAndReformat();

    ViewContext& m_ctx;
    const FieldDef& m_def;
    int m_index;
};

// The control name of an element of a control array: "txtIsolCount(3)".
[[nodiscard]] QString controlName(const char* name, int index);
[[nodiscard]] inline std::string fieldName(const char* name, int index) {
    return str(controlName(name, index));
}

} // namespace brumalo::views
