#pragma once
// The mouse wheel over an input that does not have the focus scrolls what
// holds it (the view's scroll area) and changes nothing: a user scrolling a
// long view past a list or a number field does not pick a new entry by the
// way. Over the input that has the focus the wheel works as the input's own
// (a list steps through its entries). Inputs take the focus by a click or
// the Tab key only, never by the wheel.

class QWidget;

namespace brumalo::views {

// Gives `input` the behaviour above: where the views and the editors make
// their inputs, each calls this once.
void guardWheel(QWidget* input);

} // namespace brumalo::views
