#pragma once
// One input changed to one value across many rooms' project files: what the
// summary's "Изменить у выбранных…" and the command line's `set` do.
//
// Data flow: planChange reads each file and sets the value in its record
// (model::setInput: range, list, plan; names checked against the tables),
// writing nothing: the caller shows the plan (old → new per file, the
// problems) and the undo keeps the old records. writeChanges then writes the
// files whose record changed, each whole or not at all (writeProjectFile); a
// file that cannot be written is named and the others are still written.

#include "model/input_catalogue.h"
#include "model/project_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::refdb {
struct RefTables;
}

namespace brumalo::summary {

struct RoomChange {
    std::string path;
    model::ProjectRecord before;  // as read (the reset record when unreadable)
    model::ProjectRecord after;   // with the value set; `before` on a problem
    std::string oldText, newText; // the input's value as shown, before and after
    // Why the file is left as it is: it cannot be read, or the value is
    // refused for it (out of range, not in the list, an unknown name…).
    std::optional<std::string> problem;

    // Whether writing the file changes it.
    [[nodiscard]] bool changes() const { return !problem && before != after; }
};

// The change of `input` to `valueText` (in `unitSystem`'s units) planned for
// each file, in the order given. `tables` (may be null: nothing checked)
// checks a picklist's name. A file named again (the same file by another
// path too) is a problem the second time.
[[nodiscard]] std::vector<RoomChange>
planChange(const std::vector<std::string>& files, const model::Input& input,
           std::string_view valueText, std::int16_t unitSystem, const refdb::RefTables* tables);

struct ChangeResult {
    std::vector<std::string> written; // the files written, in order
    std::vector<std::string> failed;  // why each other could not be, naming the file
};

// Writes `after` of each change that changes its file; the others are left.
// Several files are written at once (the time is mostly the disk's sync of
// each); the lists keep the order of `changes`.
[[nodiscard]] ChangeResult writeChanges(const std::vector<RoomChange>& changes);

} // namespace brumalo::summary
