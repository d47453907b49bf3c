#pragma once
// brumalo-cli: the program's calculations without a window.
//   new FILE   writes an untitled, reset project to FILE
//   show FILE  prints the project record as one JSON object
// Exit status: 0 success, 1 wrong usage, 2 a file that cannot be read or written.

#include <iosfwd>

namespace brumalo::cli {

enum ExitCode : int {
    kOk = 0,
    kUsage = 1,
    kFileError = 2,
};

// Runs the command line; output and errors go to the given streams.
[[nodiscard]] int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace brumalo::cli
