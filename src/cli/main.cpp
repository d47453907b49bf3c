#include "cli_app.h"
#include "model/program_folder.h"
#include "os/os.h"

#include <iostream>

int main(int argc, char** argv) {
    // The program folder: where the executable lives, or, installed, the
    // shipped files' folder found from there.
    const auto exeDir = brumalo::os::executableFolder();
    const std::string programDir =
        exeDir ? brumalo::model::programFolder(brumalo::os::utf8Of(*exeDir)) : std::string(".");
    return brumalo::cli::runCli(argc, argv, std::cout, std::cerr, programDir);
}
