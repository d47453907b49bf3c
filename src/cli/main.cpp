#include "cli_app.h"
#include "model/program_folder.h"

#include <filesystem>
#include <iostream>
#include <system_error>

int main(int argc, char** argv) {
    // The program folder: where the executable lives, or, installed, the
    // shipped files' folder found from there.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string programDir =
        ec ? std::string(".") : brumalo::model::programFolder(exe.parent_path().string());
    return brumalo::cli::runCli(argc, argv, std::cout, std::cerr, programDir);
}
