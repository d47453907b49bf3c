#pragma once
// Where the program's own files are. Built, they sit beside the executables
// (build/bin, or a copy of that folder anywhere): that folder is the program
// folder. Installed, the executables are in <prefix>/bin and the files they
// read (the databases as shipped, the report template, the help) in
// <prefix>/share/brumalo, found from the executable's folder so that an
// installed tree works wherever it was put.

#include <string>
#include <string_view>

namespace brumalo::model {

// The installed files' folder as seen from the executables' folder
// ("../share/brumalo" for the usual layout).
[[nodiscard]] std::string_view installedFolderFromBin();

// The program folder of an executable in `exeDir`: `exeDir` itself when any of
// the program's files is beside it; otherwise the installed files' folder
// when it exists; otherwise `exeDir` (whose missing files are reported when
// they are used).
[[nodiscard]] std::string programFolder(const std::string& exeDir);

} // namespace brumalo::model
