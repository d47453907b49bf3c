#include "shell/file_commands.h"

#include "model/project_file.h"
#include "services/busy_cursor.h"

#include <QDir>

namespace brumalo::shell {

namespace {

const QString kFilter = QStringLiteral("Файлы данных (*.rcf);;Все файлы (*)");
const QString kSuffix = QStringLiteral("rcf");

} // namespace

FileCommands::FileCommands(views::ViewContext& ctx, views::Views& views,
                           services::FileDialogs& dialogs, DialogFolders& folders,
                           std::function<void()> captionChanged)
    : m_ctx(ctx), m_views(views), m_dialogs(dialogs), m_folders(folders),
      m_captionChanged(std::move(captionChanged)) {}

bool FileCommands::QuerySaveChanges() {
    auto& state = m_ctx.state;
    if (!state.IsDirty)
        return true;
    switch (m_ctx.messages.askToSave(m_ctx.dialogParent,
                                     QStringLiteral("Сохранить изменения в текущем файле?"))) {
    case services::SaveAnswer::Save:
        if (state.CurrentFileName == model::UntitledName && ShowFileDialog(FileDialogMode::SaveAs))
            return false;
        saveProject();
        // A failed save made the project untitled: the pending command stops.
        return state.CurrentFileName != model::UntitledName;
    case services::SaveAnswer::Discard:
        return true;
    case services::SaveAnswer::Cancel:
        return false;
    }
    return false;
}

bool FileCommands::ShowFileDialog(FileDialogMode mode) {
    std::optional<QString> path;
    const QString folder = m_folders.start();
    if (mode == FileDialogMode::Open)
        path = m_dialogs.openFileName(m_ctx.dialogParent, QStringLiteral("Открыть файл данных"),
                                      kFilter, kSuffix, folder);
    else
        path = m_dialogs.saveFileName(m_ctx.dialogParent,
                                      QStringLiteral("Сохранить файл данных как"), kFilter, kSuffix,
                                      folder, views::qs(m_ctx.state.CurrentFileName));
    if (!path || path->isEmpty())
        return true;
    m_folders.used(*path);
    m_ctx.state.CurrentFileName = views::str(QDir::toNativeSeparators(*path));
    return false;
}

void FileCommands::fileNew() {
    if (!QuerySaveChanges())
        return;
    m_ctx.state.CurrentFileName = std::string(model::UntitledName);
    loadAndShow();
}

void FileCommands::fileOpen() {
    if (QuerySaveChanges() && !ShowFileDialog(FileDialogMode::Open))
        loadAndShow();
}

void FileCommands::fileSave() {
    if (!m_ctx.state.IsDirty)
        return;
    if (m_ctx.state.CurrentFileName == model::UntitledName &&
        ShowFileDialog(FileDialogMode::SaveAs))
        return;
    saveProject();
}

void FileCommands::fileSaveAs() {
    if (!ShowFileDialog(FileDialogMode::SaveAs))
        saveProject();
}

void FileCommands::openPath(const std::string& path) {
    m_ctx.state.CurrentFileName = path;
    loadAndShow();
}

void FileCommands::loadAndShow() {
    auto& state = m_ctx.state;
    std::string damaged; // the warning of a file cut short, which still opens
    try {
        services::BusyCursor busy;
        model::LoadProject(state, &damaged);
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        state.CurrentFileName = std::string(model::UntitledName);
        model::LoadProject(state);
    }
    m_captionChanged();
    if (!damaged.empty())
        m_ctx.warn(damaged);
    views::RefreshAllViews(m_ctx, m_views);
    // A project that could not be read or shown has become untitled; one that
    // opened damaged is not offered again among the recent files.
    if (state.CurrentFileName == model::UntitledName)
        return;
    m_folders.used(views::qs(state.CurrentFileName));
    if (fileUsed && damaged.empty())
        fileUsed(state.CurrentFileName);
}

bool FileCommands::saveProject() {
    auto& state = m_ctx.state;
    try {
        services::BusyCursor busy;
        model::SaveProject(state);
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        state.CurrentFileName = std::string(model::UntitledName);
        model::SaveProject(state); // the caption only; the record and IsDirty stay
        m_captionChanged();
        return false;
    }
    m_captionChanged();
    m_folders.used(views::qs(state.CurrentFileName));
    if (fileUsed)
        fileUsed(state.CurrentFileName);
    if (fileSaved)
        fileSaved(state.CurrentFileName);
    return true;
}

} // namespace brumalo::shell
