#pragma once
// AppState: the open project (ProjectDocument) and the program's settings
// (ProgramSettings), kept apart.

#include "model/caches.h"
#include "model/program_files.h"
#include "model/project_record.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brumalo::model {

// The name of a project never saved (and after a failed load or save).
inline constexpr std::string_view UntitledName = "Безымянный";

// The project as a document: its record, its file and what its lists show.
// Everything a New, an Open or a Save changes lives here, and nothing else.
struct ProjectDocument {
    ProjectRecord Record;
    // Full path of the project file, or UntitledName (which the caption shows).
    std::string CurrentFileName{UntitledName};
    // The record changed since it was last reset, loaded or saved.
    bool IsDirty = false;
    // Caches of the chosen reference rows, and the names their lists show.
    Caches caches;
    ShownNames shown;
};

// The program's settings: they belong to no document and outlive each one.
struct ProgramSettings {
    // 0 = international units, 1 = American units.
    std::int16_t UnitSystem = 0;
    // The program folder (installed: the folder of the shipped files), and the
    // full path of the chosen reference database (installed: the user's copy).
    std::string AppPath;
    std::string DatabasePath;
    // Where the program writes its print database: empty for the program
    // folder, else the user's data folder (see writableFolder).
    std::string DataPath;
};

// The one program state: the open project beside the settings. main() creates
// it and hands it to whoever needs it; a test builds a fresh one. Code that
// needs only one half takes that half.
struct AppState : ProjectDocument, ProgramSettings {};

// The folder of the files the program writes: DataPath, or AppPath when
// DataPath is empty.
[[nodiscard]] inline const std::string& writableFolder(const ProgramSettings& state) {
    return state.DataPath.empty() ? state.AppPath : state.DataPath;
}

// "Brumalo 2.0r - " followed by the file name.
[[nodiscard]] std::string captionText(std::string_view currentFileName);

} // namespace brumalo::model
