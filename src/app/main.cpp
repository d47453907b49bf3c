// brumalo: the desktop program.
#include "shell/start_program.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (const auto missing = brumalo::shell::missingDisplay(argc, argv)) {
        std::fputs(missing->c_str(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    return brumalo::shell::StartProgram(app);
}
