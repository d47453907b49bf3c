#pragma once
// NumericField: the one entry field for every number of the input views.
//
// Its text is the only editing buffer. Every edit of the text (a key, a
// paste, the length copy that follows an edit) reads the leading number (a
// decimal comma as the point), converts it from the shown unit, rounds it
// halves-to-even and stores it into its record field at once, without range
// checks, then calls ctx.changed() and runs the field's side effect. Leaving
// the field clamps the value to its range (and the extra clamp), rounds it to
// the whole number shown (model::leaveField), rewrites the text in display
// form, and that rewrite stores the final value. A number too large for the
// field empties it (storing 0). Whatever changes the user's input without
// asking (a text cut to its number, a clamp, a rounded fraction, the
// emptying) is told at once through ViewContext::tell, and the field wears a
// red frame (and the words as its tool tip) until the user edits it again:
// then the status bar's message goes too, if it is still the field's. The
// rewrite on leaving is no such edit. The refresh only shows (put): the
// record keeps its value whatever the text shows (in American units 2000 mm
// shows "79 in" and stays 2000 mm); a field shown with another value than
// the one it spoke of is no longer marked.

#include "model/fields.h"
#include "model/units.h"
#include "project/show_project.h"
#include "views/view_context.h"

#include <QLineEdit>
#include <cstdint>
#include <functional>
#include <string>

namespace brumalo::views {

using model::FieldDef;

// A text field that gets the focus shows its whole text selected, so typing
// replaces it (also when a mouse click gave the focus).
void SelectAllText(QLineEdit* field, Qt::FocusReason reason);

class NumericField final : public QLineEdit {
    Q_OBJECT
public:
    NumericField(ViewContext& ctx, const FieldDef& def, int index, QWidget* parent = nullptr);

    // Runs after a value is stored (the height mirror, the length copy...).
    std::function<void()> sideEffect;
    // Applied after the range when the field is left (stored units).
    std::function<double(double)> extraClamp;

    // The length copy onto walls 3 and 4: takes the source's stored value
    // (not its shown text read back, which in American units would lose up
    // to half an inch) and its text, then goes on as an edit does.
    void copyFrom(const NumericField& source);
    // The refresh: shows `stored` in display form, or nothing for a wall
    // field the showing emptied, without the change handling: the record
    // holds the value and keeps it.
    void put(std::int32_t stored, bool empty = false);
    // put() of the field's value in a shown project.
    void show(const project::ShownProject& shown);
    [[nodiscard]] const FieldDef& def() const { return m_def; }
    [[nodiscard]] int index() const { return m_index; }
    // The record field this control writes.
    [[nodiscard]] std::int32_t& value() const;
    // Whether the field is marked: it told the user what it did to the
    // input, and has not been edited since.
    [[nodiscard]] bool marked() const { return !m_said.empty(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onTextChanged(const QString& text);
    // The record field has taken a new value: the change and the side effect.
    void afterStore();
    void clampAndReformat();
    // Tells `text` about the field's value, and marks the field.
    void say(const std::string& text);
    // The field was corrected: what it said goes, and so does the mark.
    void settle();

    ViewContext& m_ctx;
    const FieldDef& m_def;
    int m_index;
    std::string m_said;        // what the field last told, while it is marked
    std::int32_t m_saidOf = 0; // the stored value it told of
    bool m_rewriting = false;  // the text is the field's own rewrite on leaving
};

} // namespace brumalo::views
