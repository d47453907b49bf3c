/*
 * Resolves where the program's shipped files are read from and where per-user files are written,
 * both starting from the executable's folder. programFolder prefers that folder when a shipped
 * file sits beside it, then tries the installed share folder reached by a relative path fixed at
 * build time. userPlaces switches to portable, folder-local places when a marker file is present.
 */
#include "model/program_folder.h"

#include "model/program_files.h"
#include "os/os.h"

#include <filesystem>
#include <system_error>

#ifndef BRUMALO_INSTALLED_FROM_BIN
#define BRUMALO_INSTALLED_FROM_BIN "../share/brumalo"
#endif

namespace brumalo::model {

std::string_view installedFolderFromBin() {
    return BRUMALO_INSTALLED_FROM_BIN;
}

std::string programFolder(const std::string& exeDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Only these three files are probed; a probe that fails with an error counts as absent.
    for (std::string_view file : {CisDatabaseFile, RussiaDatabaseFile, ReportTemplateFile})
        if (fs::exists(os::pathFromUtf8(inProgramFolder(exeDir, file)), ec))
            return exeDir;
    const fs::path installed =
        (os::pathFromUtf8(exeDir) / os::pathFromUtf8(installedFolderFromBin())).lexically_normal();
    if (fs::is_directory(installed, ec)) {
        std::string folder = os::utf8Of(installed);
        // Drops a trailing separator, except when the whole path is one character such as the root
        // "/".
        if (folder.size() > 1 &&
            (folder.back() == '/' ||
             folder.back() == static_cast<char>(fs::path::preferred_separator)))
            folder.pop_back();
        return folder;
    }
    return exeDir;
}

UserPlaces userPlaces(const std::string& exeDir) {
    UserPlaces places;
    os::Status marker;
    // The marker must be a regular file; a folder named "portable" does not make the copy
    // portable.
    if (os::statusOf(os::pathFromUtf8(inProgramFolder(exeDir, PortableMarker)), marker) == 0 &&
        marker.kind == os::Kind::File) {
        places.portable = true;
        places.settingsFile = inProgramFolder(exeDir, std::string(ProgramTitle) + ".ini");
        places.dataFolder = inProgramFolder(exeDir, DataFolder);
        return places;
    }
    // When the system gives no user data root, dataFolder stays empty and settingsFile stays
    // empty, meaning the settings store's default.
    if (const std::optional<std::filesystem::path> root = os::userDataRoot())
        places.dataFolder = os::utf8Of(*root / os::pathFromUtf8(DataFolder));
    return places;
}

} // namespace brumalo::model
