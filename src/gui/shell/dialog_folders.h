#pragma once
// Where the file dialogs (open, save as, export to PDF) start: in the folder
// of the current project file, or, for an untitled project, in the folder
// where a file was last chosen. That folder is kept in the settings store
// under the section "Recent" as "Folder" (a full native path), so it
// outlives the program's run; a store that cannot be written just forgets it.

#include "model/app_state.h"
#include "services/settings_store.h"

#include <QString>

namespace brumalo::shell {

inline constexpr char kFolderKey[] = "Folder"; // in the section "Recent"

class DialogFolders {
public:
    DialogFolders(const model::ProjectDocument& project, services::SettingsStore& store)
        : m_project(project), m_store(store) {}

    // The folder a file dialog starts in; "" when none is known (the
    // dialog's own choice).
    [[nodiscard]] QString start() const;
    // A file was chosen in a dialog: its folder is the last one used.
    void used(const QString& file);

private:
    const model::ProjectDocument& m_project;
    services::SettingsStore& m_store;
};

} // namespace brumalo::shell
