// set FILE.rcf… NAME=VALUE…: inputs of many project files changed at once.
// Every value is read as the file stores it (mm, °C, list entries, names)
// and checked (range, list, the plan's walls, names against the database)
// in every file before any file is written; a refused value or an unknown
// name writes nothing. Then each changed file is written whole
// (summary::writeChanges) and what changed is printed a line each.
#include "cli_app.h"
#include "commands.h"
#include "model/errors.h"
#include "model/input_catalogue.h"
#include "model/project_file.h"
#include "refdb/record_names.h"
#include "summary/room_change.h"

#include <algorithm>
#include <ostream>

namespace brumalo::cli {

namespace {

struct Assignment {
    const model::Input* input;
    std::string value;
};

// Whether `arg` is written as NAME=VALUE rather than as a file: a '=' with
// no folder separator before it and no project file extension.
bool looksAssigned(std::string_view arg) {
    const auto eq = arg.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return false;
    const std::string_view name = arg.substr(0, eq);
    return name.find_first_of("/\\") == std::string_view::npos && !name.ends_with(".rcf");
}

} // namespace

int cmdSet(const SetOptions& opt, const std::string& programDir, std::ostream& out,
           std::ostream& err) {
    std::vector<std::string> files;
    std::vector<Assignment> assignments;
    for (const std::string& arg : opt.args) {
        if (!looksAssigned(arg)) {
            files.push_back(arg);
            continue;
        }
        const auto eq = arg.find('=');
        const model::Input* input = model::findInput(std::string_view(arg).substr(0, eq));
        if (!input) {
            err << "brumalo-cli: неизвестное поле «" << arg.substr(0, eq)
                << "» (имя поля записи, например WallLength[1], или его подпись)\n";
            return kUsage;
        }
        assignments.push_back({input, arg.substr(eq + 1)});
    }
    if (files.empty() || assignments.empty()) {
        err << "brumalo-cli: set: нужны файлы проектов и хотя бы одно ИМЯ=ЗНАЧЕНИЕ\n";
        return kUsage;
    }
    refdb::RefTables tables;
    const bool names = std::any_of(assignments.begin(), assignments.end(), [](const Assignment& a) {
        return a.input->type == model::InputType::Picklist;
    });
    if (names)
        if (const int status = loadTables(opt.db, programDir, tables, err); status != kOk)
            return status;

    // Every value set in every file readable, nothing written yet.
    int status = kOk;
    bool refused = false;
    std::vector<summary::RoomChange> changes;
    std::vector<std::vector<std::string>> lines; // per change
    for (const std::string& file : files) {
        summary::RoomChange c;
        c.path = file;
        try {
            c.before = model::readProjectFile(file);
        } catch (const Error& e) {
            err << "brumalo-cli: " << e.what() << '\n';
            status = kFileError;
            continue;
        }
        c.after = c.before;
        std::vector<std::string>& said = lines.emplace_back();
        for (const Assignment& a : assignments) {
            const std::string old = model::inputText(c.after, *a.input, model::kInternational);
            std::optional<std::string> problem =
                model::setInput(c.after, *a.input, a.value, model::kInternational);
            if (!problem && names)
                problem = refdb::checkName(c.after, *a.input, tables);
            if (problem) {
                err << "brumalo-cli: " << file << ": " << *problem << '\n';
                refused = true;
                continue;
            }
            const std::string now = model::inputText(c.after, *a.input, model::kInternational);
            std::string line = file;
            line += ": " + a.input->caption + " " + old + " → ";
            line += now;
            if (old == now)
                line += " (без изменений)";
            said.push_back(std::move(line));
        }
        changes.push_back(std::move(c));
    }
    if (refused) {
        err << "brumalo-cli: ни один файл не изменён\n";
        return kUsage;
    }
    const summary::ChangeResult result = summary::writeChanges(changes);
    for (const std::string& failure : result.failed) {
        err << "brumalo-cli: " << failure << '\n';
        status = kFileError;
    }
    // What changed in each file that is now as the lines say.
    for (std::size_t k = 0; k < changes.size(); ++k) {
        const bool written = std::find(result.written.begin(), result.written.end(),
                                       changes[k].path) != result.written.end();
        if (written || !changes[k].changes())
            for (const std::string& line : lines[k])
                out << line << '\n';
    }
    return status;
}

} // namespace brumalo::cli
