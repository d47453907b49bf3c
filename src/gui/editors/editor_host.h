#pragma once
// How the program opens the reference editors: the main window keeps one
// EditorHost for the program's run and calls openEditor from the items of its
// menu "&Правка".

#include "editors/query_dialog.h"
#include "refdb/schema.h"
#include "services/dialog_runner.h"
#include "services/file_dialogs.h"
#include "views/refresh.h"
#include "views/view_context.h"

#include <QString>
#include <array>

namespace brumalo::editors {

struct EditorHost {
    views::ViewContext& ctx;
    views::Views& views;
    // Where the search asks for its text (the dialog frmQuery).
    FindTextInput& findInput;
    // LastFindText of each editor, by TableKind: empty at the start, kept
    // while the program runs.
    std::array<QString, 3> lastFindText{};
    // Where the CSV import and export ask for their file and show what an
    // import will do; the real dialogs when not set.
    services::FileDialogs* files = nullptr;
    services::DialogRunner* runner = nullptr;

    [[nodiscard]] QString& lastFindTextOf(refdb::TableKind kind) {
        return lastFindText[static_cast<std::size_t>(kind)];
    }
};

// Opens the editor of the table modally; returns when it is closed.
void openEditor(EditorHost& host, refdb::TableKind kind, QWidget* parent);

} // namespace brumalo::editors
