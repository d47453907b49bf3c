#include "cli_app.h"

#include <filesystem>
#include <iostream>
#include <system_error>

int main(int argc, char** argv) {
    // The program folder: where the executable lives.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string programDir = ec ? std::string(".") : exe.parent_path().string();
    return brumalo::cli::runCli(argc, argv, std::cout, std::cerr, programDir);
}
