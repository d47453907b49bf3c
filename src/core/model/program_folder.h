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

// Where the program keeps what it writes for its user.
struct UserPlaces {
    bool portable = false;
    // The settings file; empty: the system's place for the user's settings
    // (the settings store's own default).
    std::string settingsFile;
    // The folder of the user's copies of the databases; empty when the
    // system cannot tell (no home folder).
    std::string dataFolder;
};

// The places of an executable in `exeDir`. A portable copy (PortableMarker,
// a file, beside the executable) keeps them beside itself and never looks at
// the user's: the settings file "<exeDir>/Brumalo 2.0r.ini", the data folder
// "<exeDir>/brumalo". Otherwise the user's own: the system's settings place
// and "<user data root>/brumalo" (~/.local/share/brumalo, %APPDATA%\brumalo).
[[nodiscard]] UserPlaces userPlaces(const std::string& exeDir);

} // namespace brumalo::model
