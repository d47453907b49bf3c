#include "summary/room_change.h"

#include "model/errors.h"
#include "model/project_file.h"
#include "refdb/record_names.h"
#include "summary/summary.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

namespace brumalo::summary {

namespace {

// The files written at once by writeChanges.
constexpr std::size_t kWritersAtOnce = 8;

} // namespace

std::vector<RoomChange> planChange(const std::vector<std::string>& files, const model::Input& input,
                                   std::string_view valueText, std::int16_t unitSystem,
                                   const refdb::RefTables* tables) {
    std::vector<RoomChange> plan;
    plan.reserve(files.size());
    std::set<std::string> seen;
    for (const std::string& path : files) {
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
    // Each file is written whole (a new file synced to the disk, then renamed
    // over the old one); most of that time is the disk's, so a few files are
    // written at once. Every change names a different file (planChange).
    std::vector<std::optional<std::string>> failures(changes.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k; (k = next++) < changes.size();) {
            if (!changes[k].changes())
                continue;
            try {
                model::writeProjectFile(changes[k].path, changes[k].after);
            } catch (const Error& e) {
                failures[k] = e.what(); // names the file and the cause
            } catch (const std::exception& e) {
                failures[k] = "Не удалось сохранить файл «" + changes[k].path + "»: " + e.what();
            }
        }
    };
    const std::size_t writing = static_cast<std::size_t>(std::count_if(
        changes.begin(), changes.end(), [](const RoomChange& c) { return c.changes(); }));
    const std::size_t helpers = std::min<std::size_t>(kWritersAtOnce, writing) - (writing > 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the ones running (and this thread) write the rest
        }
    }
    work();
    for (std::thread& t : threads)
        t.join();

    ChangeResult result;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        if (!changes[k].changes())
            continue;
        if (failures[k])
            result.failed.push_back(*failures[k]);
        else
            result.written.push_back(changes[k].path);
    }
    return result;
}

} // namespace brumalo::summary
