#pragma once
// The help viewer goes through this seam: the program shows the pages in its
// own help window (shell/help_window.h), a test records what was asked.
// Pages are HTML files of the program's help folder.

#include <QString>
#include <optional>

namespace brumalo::services {

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the page (a full path) in the help window, bringing it to the
    // front; the failure's description (a page that is missing or cannot be
    // read), or nothing.
    virtual std::optional<QString> showPage(const QString& path) = 0;
    // Closes every help window.
    virtual void closeAll() = 0;
};

} // namespace brumalo::services
