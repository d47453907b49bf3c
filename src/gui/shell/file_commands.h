#pragma once
// The commands of the File menu that load and save projects: New, Open, Save
// and Save As, the save-changes prompt that guards every command discarding
// the project (New, Open, closing), and the open and save-as dialogs.
//
// Loading: a file that cannot be read gives one warning and an untitled,
// reset project; one that reads but cannot be shown is handled by the
// refresh the same way. Saving goes through the commands every document
// shares (document_commands.h); the project's policy after a save that
// failed is to forget its name (one warning, the record and IsDirty kept, so
// that nothing typed is lost and the next Save asks for a name). The caption
// follows every load and save.
//
// The open project holds its file's lock (document_lock.h): every way a
// project opens asks about a file another program holds, and New, another
// file, a load or save that leaves it untitled and the program's end let the
// lock go.

#include "services/file_dialogs.h"
#include "shell/dialog_folders.h"
#include "shell/document_commands.h"
#include "shell/document_lock.h"
#include "views/refresh.h"
#include "views/view_context.h"

#include <functional>

namespace brumalo::shell {

// The project's undo history starts anew from the record as shown (New,
// Open, the start), which counts as saved.
void startHistory(views::ViewContext& ctx);

class FileCommands final : private Document {
public:
    FileCommands(views::ViewContext& ctx, views::Views& views, services::FileDialogs& dialogs,
                 DialogFolders& folders, std::function<void()> captionChanged);

    // The save-changes prompt; true = go on with the command.
    bool QuerySaveChanges();

    void fileNew();
    void fileOpen();
    void fileSave();
    void fileSaveAs();
    // Opens a project named on the command line (no prompt, no dialog but
    // the lock's question).
    void openPath(const std::string& path);
    // A project recovered from its recovery copy (file_commands_recovery.cpp):
    // `record` shown under its own file `path` (none: untitled), which it
    // then holds as an opened one does, changed and never counted as saved;
    // nothing is written until it is saved. False when the user cancelled the
    // lock's question or the record could not be shown (after a warning).
    bool recover(const model::ProjectRecord& record, const std::optional<std::string>& path);
    // The project was opened read-only: saved only under another name.
    [[nodiscard]] bool readOnly() const { return m_lock.readOnly(); }

    // Told the project's path each time a project has been opened and shown,
    // or saved, under a name (the recent files follow it).
    std::function<void(const std::string& path)> fileUsed;
    // Told the project's path each time the project has been saved.
    std::function<void(const std::string& path)> fileSaved;

private:
    // LoadProject with its failure path, the caption, RefreshAllViews; the
    // lock follows (`mode`: how the lock's question said to open the file).
    void loadAndShow(OpenMode mode = OpenMode::Normal);

    // The project as a document. Its dialogs start in the last folder used,
    // whose folder the chosen file becomes.
    [[nodiscard]] bool isDirty() const override;
    [[nodiscard]] bool hasName() const override;
    [[nodiscard]] QWidget* dialogParent() override;
    [[nodiscard]] QString saveQuestion() const override;
    [[nodiscard]] std::optional<QString> chooseName() override;
    // SaveProject and the caption.
    bool writeTo(const QString& path) override;
    [[nodiscard]] QString name() const override;
    [[nodiscard]] FailedSave failedSave() const override { return FailedSave::ForgetName; }
    void forgetName() override;
    [[nodiscard]] DocumentLock* lock() override { return &m_lock; }

    views::ViewContext& m_ctx;
    views::Views& m_views;
    services::FileDialogs& m_dialogs;
    DialogFolders& m_folders;
    std::function<void()> m_captionChanged;
    DocumentLock m_lock;
};

} // namespace brumalo::shell
