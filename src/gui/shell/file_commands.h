#pragma once
// The commands of the File menu that load and save projects: New, Open, Save
// and Save As, the save-changes prompt that guards every command discarding
// the project (New, Open, closing), and the open and save-as dialogs.
//
// Loading: a file that cannot be read gives one warning and an untitled,
// reset project; one that reads but cannot be shown is handled by the
// refresh the same way. Saving: a file that cannot be written gives one
// warning and makes the project untitled, keeping the record and IsDirty, so
// that nothing typed is lost and the next Save asks for a name. The caption
// follows every load and save.

#include "services/file_dialogs.h"
#include "shell/dialog_folders.h"
#include "views/refresh.h"
#include "views/view_context.h"

#include <functional>

namespace brumalo::shell {

// The modes of ShowFileDialog (the printer set-up goes through the print commands).
enum class FileDialogMode { Open = 1, SaveAs = 2 };

class FileCommands {
public:
    FileCommands(views::ViewContext& ctx, views::Views& views, services::FileDialogs& dialogs,
                 DialogFolders& folders, std::function<void()> captionChanged);

    // The save-changes prompt; true = go on with the command.
    bool QuerySaveChanges();
    // The open or save-as dialog, started in the project's folder (the last
    // one used for an untitled project); on success CurrentFileName := the
    // chosen path, whose folder becomes the last one used. True when
    // cancelled (as a dialog that failed would be).
    bool ShowFileDialog(FileDialogMode mode);

    void fileNew();
    void fileOpen();
    void fileSave();
    void fileSaveAs();
    // Opens a project named on the command line (no prompt, no dialog).
    void openPath(const std::string& path);

    // Told the project's path each time a project has been opened and shown,
    // or saved, under a name (the recent files follow it).
    std::function<void(const std::string& path)> fileUsed;
    // Told the project's path each time the project has been saved.
    std::function<void(const std::string& path)> fileSaved;

private:
    // LoadProject with its failure path, the caption, RefreshAllViews.
    void loadAndShow();
    // SaveProject with its failure path and the caption; false on failure.
    bool saveProject();

    views::ViewContext& m_ctx;
    views::Views& m_views;
    services::FileDialogs& m_dialogs;
    DialogFolders& m_folders;
    std::function<void()> m_captionChanged;
};

} // namespace brumalo::shell
