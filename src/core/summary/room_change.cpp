/*
 * Builds a per-file plan for setting one input to one value, then writes the files that the plan
 * changes. planChange reads each path once and keeps the record as read in before. It applies the
 * value to a copy in after, and puts after back to before whenever setting the value or the name
 * check yields a problem, so changes() is false for that file. writeChanges gathers only the files
 * whose record differs and writes them together through model::writeProjectFiles. It then splits
 * the per-file outcomes into written paths and failure messages.
 */
#include "summary/room_change.h"

#include "model/errors.h"
#include "model/project_file.h"
#include "refdb/record_names.h"
#include "summary/summary.h"

#include <algorithm>
#include <set>

namespace brumalo::summary {

std::vector<RoomChange> planChange(const std::vector<std::string>& files, const model::Input& input,
                                   std::string_view valueText, std::int16_t unitSystem,
                                   const refdb::RefTables* tables) {
    std::vector<RoomChange> plan;
    plan.reserve(files.size());
    std::set<std::string> seen;
    for (const std::string& path : files) {
        // Every path gets an entry, even a repeated or unreadable one, so the plan lines up one to
        // one with files.
        RoomChange& c = plan.emplace_back();
        c.path = path;
        // A file named twice is changed once (and never written twice at once).
        if (!seen.insert(pathKey(path)).second) {
            c.problem = "Файл «" + path + "» указан дважды.";
            continue;
        }
        try {
            c.before = model::readProjectFile(path);
        } catch (const Error& e) {
            c.problem = e.what();
            // Making after equal to before means an unreadable file never counts as a change.
            c.after = c.before;
            continue;
        }
        c.after = c.before;
        c.oldText = model::inputText(c.before, input, unitSystem);
        c.problem = model::setInput(c.after, input, valueText, unitSystem);
        if (!c.problem && tables)
            c.problem = refdb::checkName(c.after, input, *tables);
        if (c.problem)
            c.after = c.before;
        c.newText = model::inputText(c.after, input, unitSystem);
    }
    return plan;
}

ChangeResult writeChanges(const std::vector<RoomChange>& changes) {
    // Every change names a different file (planChange).
    std::vector<model::ProjectWrite> writes;
    for (const RoomChange& change : changes)
        if (change.changes())
            writes.push_back({change.path, &change.after});
    // failures is indexed like writes; an empty entry means that file was written.
    const auto failures = model::writeProjectFiles(writes);
    ChangeResult result;
    for (std::size_t k = 0; k < writes.size(); ++k) {
        if (failures[k])
            result.failed.push_back(*failures[k]);
        else
            result.written.push_back(writes[k].path);
    }
    return result;
}

} // namespace brumalo::summary
