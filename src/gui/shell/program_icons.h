#pragma once
// The program's own pictures, drawn in code so that they scale: the program
// icon (main window, About box, database choice) and the printer of the
// "Печать" button.

#include <QIcon>

class QPainter;

namespace brumalo::shell {

[[nodiscard]] QIcon programIcon();
// The program icon drawn on a 32 × 32 canvas: the same picture as the
// desktop's icon files (SVG and PNG), which the build draws with it.
void paintProgramIcon(QPainter& p);
[[nodiscard]] QIcon printerIcon();

} // namespace brumalo::shell
