#pragma once
// The program's own pictures, drawn in code so that they scale: the program
// icon (main window, About box, database choice) and the toolbar's buttons
// "Новый", "Открыть", "Сохранить", "Печать", "Отменить" and "Повторить", the same on every system.
// Each picture is painted only when a size of it is first shown.

#include <QIcon>

class QPainter;

namespace brumalo::shell {

[[nodiscard]] QIcon programIcon();
// The program icon drawn on a 32 × 32 canvas: the same picture as the
// desktop's icon files (SVG and PNG), which the build draws with it.
void paintProgramIcon(QPainter& p);
[[nodiscard]] QIcon newIcon();
[[nodiscard]] QIcon openIcon();
[[nodiscard]] QIcon saveIcon();
[[nodiscard]] QIcon printerIcon();
// A curved arrow turning back (left), and its mirror image.
[[nodiscard]] QIcon undoIcon();
[[nodiscard]] QIcon redoIcon();

} // namespace brumalo::shell
