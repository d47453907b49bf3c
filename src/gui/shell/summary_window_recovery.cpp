// The summary window's part of recovery: a summary shown again from its
// recovery copy, as open() shows one read from its file (the lock's question
// and the lock included), but changed and without reading its file.
#include "shell/summary_window.h"

#include "services/busy_cursor.h"

namespace brumalo::shell {

bool SummaryWindow::restore(const std::string& text, const std::optional<std::string>& file) {
    std::optional<OpenMode> mode = OpenMode::Normal;
    if (file)
        mode = m_lock.askToOpen(this, views::qs(*file));
    if (!mode)
        return false;
    try {
        services::BusyCursor busy;
        (void)m_summary.recover(text, file);
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        return false;
    }
    if (file)
        m_lock.opened(path(), *mode);
    showNewTable();
    emit titleChanged();
    return true;
}

} // namespace brumalo::shell
