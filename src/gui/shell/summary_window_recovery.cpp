// The summary window's part of recovery: a summary shown again from its
// recovery copy, as open() shows one read from its file, but changed.
#include "shell/summary_window.h"

#include "services/busy_cursor.h"

namespace brumalo::shell {

bool SummaryWindow::restore(const std::string& text, const std::optional<std::string>& file) {
    try {
        services::BusyCursor busy;
        (void)m_summary.recover(text, file);
    } catch (const std::exception& e) {
        m_ctx.warn(e.what());
        return false;
    }
    showNewTable();
    emit titleChanged();
    return true;
}

} // namespace brumalo::shell
