/*
 * Runs New, Open, Save and Save As for the project and presents it as a Document to the shared
 * save commands, keeping a DocumentLock in step with the current file name. Every load goes
 * through loadAndShow. It falls back to an untitled project when reading throws, then updates the
 * lock, caption, views and edit history in that order. Writes go through writeTo, which sets
 * CurrentFileName before saving and then notifies history, caption, folders and the optional
 * callbacks.
 */
#include "shell/file_commands.h"

#include "model/document_file.h"
#include "model/project_file.h"
#include "services/busy_cursor.h"
#include "services/file_kinds.h"

#include <QDir>

namespace brumalo::shell {

using services::FileKind;

FileCommands::FileCommands(views::ViewContext& ctx, views::Views& views,
                           services::FileDialogs& dialogs, DialogFolders& folders,
                           std::function<void()> captionChanged)
    : m_ctx(ctx), m_views(views), m_dialogs(dialogs), m_folders(folders),
      m_captionChanged(std::move(captionChanged)), m_lock(ctx.messages) {
    // A read-only change triggers the same caption refresh as a load or a save.
    m_lock.readOnlyChanged = [this] { m_captionChanged(); };
}

bool FileCommands::QuerySaveChanges() {
    return shell::querySave(*this, m_ctx.messages);
}

void FileCommands::fileNew() {
    if (!QuerySaveChanges())
        return;
    m_ctx.state.CurrentFileName = std::string(model::UntitledName);
    loadAndShow();
}

void FileCommands::fileOpen() {
    if (!QuerySaveChanges())
        return;
    const std::optional<QString> path =
        chooseFileToOpen(m_dialogs, m_ctx.dialogParent, FileKind::Project, m_folders.start());
    if (!path)
        return;
    const std::optional<OpenMode> mode = m_lock.askToOpen(m_ctx.dialogParent, *path);
    if (!mode)
        return;
    // The folder is remembered only after the lock question is answered, so a cancelled open
    // leaves it unchanged.
    m_folders.used(*path);
    m_ctx.state.CurrentFileName = views::str(*path);
    loadAndShow(*mode);
}

void FileCommands::fileSave() {
    // An unchanged project is not written again.
    if (m_ctx.state.IsDirty)
        (void)shell::save(*this);
}

void FileCommands::fileSaveAs() {
    (void)shell::saveAs(*this);
}

void FileCommands::openPath(const std::string& path) {
    // Unlike fileOpen, this asks neither about unsaved changes nor for a file; only the lock
    // question can stop it.
    const std::optional<OpenMode> mode = m_lock.askToOpen(m_ctx.dialogParent, views::qs(path));
    if (!mode)
        return;
    m_ctx.state.CurrentFileName = path;
    loadAndShow(*mode);
}

void FileCommands::loadAndShow(OpenMode mode) {
    auto& state = m_ctx.state;
    std::string damaged; // the warning of a file cut short, which still opens
    try {
        services::BusyCursor busy;
        // The damaged-file warning is held until the lock and caption are updated, so it appears
        // with the document already in place.
        model::LoadProject(state, &damaged);
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        // A throw makes the project untitled and loads again under that name, outside the try.
        state.CurrentFileName = std::string(model::UntitledName);
        model::LoadProject(state);
    }
    // The lock follows the name the load settled on, so a failed load releases any lock kept for
    // the previous file.
    if (state.CurrentFileName == model::UntitledName)
        m_lock.closed();
    else
        m_lock.opened(views::qs(state.CurrentFileName), mode);
    m_captionChanged();
    if (!damaged.empty())
        m_ctx.warn(damaged);
    views::RefreshAllViews(m_ctx, m_views);
    // History starts after the views are refreshed, and clears IsDirty, so the loaded project
    // counts as unchanged.
    startHistory(m_ctx);
    // A project that could not be read or shown has become untitled; one that
    // opened damaged is not offered again among the recent files.
    if (state.CurrentFileName == model::UntitledName)
        return;
    m_folders.used(views::qs(state.CurrentFileName));
    if (fileUsed && damaged.empty())
        fileUsed(state.CurrentFileName);
}

void startHistory(views::ViewContext& ctx) {
    // The current record becomes the history's baseline. historyChanged is optional and may be
    // empty.
    ctx.edits.start(ctx.state.Record);
    ctx.state.IsDirty = false;
    if (ctx.historyChanged)
        ctx.historyChanged();
}

// --- the project as a document ----------------------------------------------

bool FileCommands::isDirty() const {
    return model::projectFile(m_ctx.state).dirty;
}

bool FileCommands::hasName() const {
    return model::projectFile(m_ctx.state).path.has_value();
}

QWidget* FileCommands::dialogParent() {
    return m_ctx.dialogParent;
}

QString FileCommands::saveQuestion() const {
    return QStringLiteral("Сохранить изменения в текущем файле?");
}

std::optional<QString> FileCommands::chooseName() {
    const std::optional<QString> path = m_dialogs.saveFileName(
        m_ctx.dialogParent, services::saveTitleOf(FileKind::Project),
        services::filterOf(FileKind::Project), services::suffixOf(FileKind::Project),
        m_folders.start(), views::qs(m_ctx.state.CurrentFileName));
    if (!path || path->isEmpty())
        return std::nullopt;
    m_folders.used(*path);
    return QDir::toNativeSeparators(*path);
}

QString FileCommands::name() const {
    return views::qs(m_ctx.state.CurrentFileName);
}

bool FileCommands::writeTo(const QString& path) {
    auto& state = m_ctx.state;
    // The target name goes into state before SaveProject, which is given no path of its own. A
    // failed save leaves this new name in place.
    state.CurrentFileName = views::str(path);
    try {
        services::BusyCursor busy;
        model::SaveProject(state);
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        return false;
    }
    // Only a successful save marks the record as saved in the edit history.
    m_ctx.edits.saved(state.Record);
    if (m_ctx.historyChanged)
        m_ctx.historyChanged();
    m_captionChanged();
    m_folders.used(views::qs(state.CurrentFileName));
    if (fileUsed)
        fileUsed(state.CurrentFileName);
    if (fileSaved)
        fileSaved(state.CurrentFileName);
    return true;
}

void FileCommands::forgetName() {
    // The lock is released before the name is dropped, so none is held for a file the document no
    // longer names.
    m_lock.closed();
    m_ctx.state.CurrentFileName = std::string(model::UntitledName);
    model::SaveProject(m_ctx.state); // the caption only; the record and IsDirty stay
    m_captionChanged();
}

} // namespace brumalo::shell
