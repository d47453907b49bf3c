#include "cli_app.h"

#include <iostream>

int main(int argc, char** argv) {
    return brumalo::cli::runCli(argc, argv, std::cout, std::cerr);
}
