// brumalo-cli as a program that took the user's locale would run it: it
// calls setlocale(LC_ALL, "") first, as Qt does at start-up. With a locale
// whose decimal mark is a comma it shows that files the program writes do
// not depend on it (the summary's workbook). Exit 125 when the locale asked
// for does not have a decimal comma, so a check cannot pass by accident.

#include "cli_app.h"

#include <clocale>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    if (!std::setlocale(LC_ALL, "") || std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        std::cerr << "cli_localized: the locale has no decimal comma (LC_ALL=ru_RU.UTF-8?)\n";
        return 125;
    }
    return brumalo::cli::runCli(argc, argv, std::cout, std::cerr, ".");
}
