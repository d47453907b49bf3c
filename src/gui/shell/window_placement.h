#pragma once
// Where top-level windows go: the dialogs centred on the screen, the main
// window (when not maximised) at its natural size but never larger than the
// screen's available area, centred on it.

#include <QSize>

class QWidget;

namespace brumalo::shell {

// Centres the window on the available area of its screen.
void centreOnScreen(QWidget* window);

// Gives the window the size `natural` (its client area), or the largest that
// fits the available area of its screen with the window frame, and centres it.
void fitAndCentre(QWidget* window, QSize natural);

} // namespace brumalo::shell
