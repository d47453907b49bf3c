// The project shown again from its recovery copy: as a file opens (the
// lock's question, the lock, the caption, the refresh), but changed, with a
// history that has no saved state, and without reading or writing its file.
#include "shell/file_commands.h"

namespace brumalo::shell {

bool FileCommands::recover(const model::ProjectRecord& record,
                           const std::optional<std::string>& path) {
    auto& state = m_ctx.state;
    OpenMode mode = OpenMode::Normal;
    if (path) {
        const std::optional<OpenMode> asked =
            m_lock.askToOpen(m_ctx.dialogParent, views::qs(*path));
        if (!asked)
            return false;
        mode = *asked;
    }
    const std::string name = path.value_or(std::string(model::UntitledName));
    state.CurrentFileName = name;
    state.Record = record;
    if (path)
        m_lock.opened(views::qs(*path), mode);
    else
        m_lock.closed();
    m_captionChanged();
    views::RefreshAllViews(m_ctx, m_views);
    // A record that cannot be shown has become an untitled, reset project.
    if (state.CurrentFileName != name ||
        (state.Record == model::ProjectRecord() && record != model::ProjectRecord())) {
        startHistory(m_ctx);
        return false;
    }
    m_ctx.edits.start(state.Record, false);
    state.IsDirty = true;
    if (m_ctx.historyChanged)
        m_ctx.historyChanged();
    m_captionChanged();
    return true;
}

} // namespace brumalo::shell
