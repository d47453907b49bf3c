#pragma once
// AppState: the one program state beside the project record. main() creates
// it and hands it to whoever needs it; a test builds a fresh one.

#include "model/caches.h"
#include "model/program_files.h"
#include "model/project_record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brumalo::model {

// The name of a project never saved (and after a failed load or save).
inline constexpr std::string_view UntitledName = "Безымянный";

struct AppState {
    ProjectRecord Record;
    // Full path of the current project file, or UntitledName.
    std::string CurrentFileName{UntitledName};
    // The record changed since it was last reset, loaded or saved.
    bool IsDirty = false;
    // 0 = international units, 1 = American units.
    std::int16_t UnitSystem = 0;
    // The program folder (installed: the folder of the shipped files), and the
    // full path of the chosen reference database (installed: the user's copy).
    std::string AppPath;
    std::string DatabasePath;
    // Where the program writes its print database: empty for the program
    // folder, else the user's data folder (see writableFolder).
    std::string DataPath;
    // Caches of the chosen reference rows, and the names their lists show.
    Caches caches;
    ShownNames shown;
    // The main window's caption, set by LoadProject and SaveProject.
    std::string Caption;
};

// The folder of the files the program writes: DataPath, or AppPath when
// DataPath is empty.
[[nodiscard]] inline const std::string& writableFolder(const AppState& state) {
    return state.DataPath.empty() ? state.AppPath : state.DataPath;
}

// "Brumalo 2.0r - " followed by the file name.
[[nodiscard]] std::string captionText(std::string_view currentFileName);

} // namespace brumalo::model
