#pragma once
// The program's own pictures, drawn in code so that they scale: the program
// icon (main window, About box, database choice) and the printer of the
// "Печать" button.

#include <QIcon>

namespace brumalo::shell {

[[nodiscard]] QIcon programIcon();
[[nodiscard]] QIcon printerIcon();

} // namespace brumalo::shell
