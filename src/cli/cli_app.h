#pragma once
// brumalo-cli: the program's calculations without a window.
//   new FILE    writes an untitled, reset project to FILE
//   show FILE   prints the project record as one JSON object
//   calc FILE…  shows each project as the program would and prints its results;
//               --trace adds the audit trail of every row, --warnings prints
//               the warnings on suspicious input to the error stream
//   summary FILE.rcs | FILE.rcf…
//               prints the summary table of the rooms (one row a room, the
//               totals, the factor and the system load) as text, --json or
//               --csv; --xlsx OUT writes it as an Excel workbook. A room that
//               fails gives calc's exit status for it; every room is listed.
//               A summary file with lines it does not understand gives 2.
//   import FILE --out FOLDER [--template T.rcf] [--summary S.rcs] [--spaces ID,…]
//               the rooms of a building model (gbXML) or a room schedule (CSV,
//               Excel) written as project files into FOLDER, listed in a new
//               summary; the preview is printed first. --window-product and
//               --door-product choose the products the template does not
//               name; an existing file is written over only with --overwrite
//               (else it is a failure, 2). A file whose parts could not be
//               read gives 2, its other rooms still written.
//   set FILE.rcf… NAME=VALUE…
//               changes inputs of every file: NAME a record field
//               (WallLength[1], CityName) or its caption, VALUE as the file
//               stores it (mm, °C, a list entry, a name checked against --db).
//               An unknown name or a value refused in any file gives 1 and
//               writes nothing; prints "FILE: caption old → new" per change.
// Exit status: 0 success, 1 wrong usage, 2 a project file that cannot be read
// or written, 3 a project that cannot be shown, 4 a reference database that
// cannot be opened, 5 a calculation that failed. With several files the
// status is the highest of their failures; every file is processed.

#include <iosfwd>
#include <string>

namespace brumalo::cli {

enum ExitCode : int {
    kOk = 0,
    kUsage = 1,
    kFileError = 2,
    kCannotShow = 3,
    kDatabaseError = 4,
    kCalcError = 5,
};

// Runs the command line; output and errors go to the given streams.
// `programDir` is the folder whose "brumalo.mdb" calc uses without --db.
[[nodiscard]] int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                         const std::string& programDir = ".");

} // namespace brumalo::cli
