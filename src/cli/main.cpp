#include "cli_app.h"
#include "console_output.h"
#include "model/program_folder.h"
#include "os/os.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    brumalo::os::prepareStandardStreams();
    const brumalo::cli::StandardStreams streams; // a console gets characters, a file bytes
    // The program folder: where the executable lives, or, installed, the
    // shipped files' folder found from there.
    const auto exeDir = brumalo::os::executableFolder();
    const std::string programDir =
        exeDir ? brumalo::model::programFolder(brumalo::os::utf8Of(*exeDir)) : std::string(".");
    // File names as the system keeps them (UTF-8 here), patterns expanded
    // where the shell leaves that to the program.
    const std::vector<std::string> args =
        brumalo::os::expandArguments(brumalo::os::argumentsUtf8(argc, argv));
    std::vector<const char*> pointers;
    for (const std::string& arg : args)
        pointers.push_back(arg.c_str());
    return brumalo::cli::runCli(static_cast<int>(pointers.size()), pointers.data(), std::cout,
                                std::cerr, programDir);
}
