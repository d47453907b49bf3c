// import FILE --out FOLDER: the rooms of a building model (gbXML) or a room
// schedule (CSV, Excel) written as project files, listed in a new summary.
// The preview the window shows is printed first; then the rooms are written.
#include "cli_app.h"
#include "commands.h"
#include "model/errors.h"
#include "model/project_file.h"
#include "refdb/ref_table.h"
#include "roomimport/import_file.h"

#include <algorithm>
#include <ostream>
#include <set>

namespace brumalo::cli {

namespace {

// Splits on commas and drops empty pieces, so "A,,B," gives A and B, and an empty list gives none.
// Trace: end 1 keeps "A", end 2 at start 2 is skipped, end 4 keeps "B", and end 5 (no comma left,
// clamped to the size) is skipped.
std::vector<std::string> splitIds(const std::string& list) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    // The `<=` lets the piece after the last comma be reached. Setting start to end + 1 at the
    // size ends the loop.
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        if (end > start)
            ids.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

// `chosen` is indexed like `preview.rooms` and must be as long.
void printPreview(std::ostream& out, const roomimport::ImportPreview& preview,
                  const std::vector<bool>& chosen) {
    for (const std::string& note : preview.notes)
        out << note << '\n';
    const auto count = std::count(chosen.begin(), chosen.end(), true);
    out << "Помещений: " << preview.rooms.size() << ", к импорту: " << count << '\n';
    for (std::size_t k = 0; k < preview.rooms.size(); ++k) {
        const auto& room = preview.rooms[k];
        out << (chosen[k] ? "[x] " : "[ ] ") << room.id << "  " << room.label << '\n';
        // Only cells that have a column heading are printed, so extra cells in a room are skipped.
        for (std::size_t c = 0; c < room.cells.size() && c < preview.columns.size(); ++c)
            if (!room.cells[c].empty())
                out << "      " << preview.columns[c] << ": " << room.cells[c] << '\n';
        for (const std::string& problem : room.problems)
            out << "      ! " << problem << '\n';
    }
}

} // namespace

int cmdImport(const ImportOptions& opt, const std::string& programDir, std::ostream& out,
              std::ostream& err) {
    refdb::RefTables tables;
    if (const int status = loadTables(opt.db, programDir, tables, err); status != kOk)
        return status;
    roomimport::ImportOptions options;
    options.tables = &tables;
    options.windowProduct = opt.windowProduct;
    options.doorProduct = opt.doorProduct;
    // Any value other than "us" gives 0.
    options.unitSystem = opt.units == "us" ? 1 : 0;
    // Both products are checked before any file is read. An empty name is not checked; a name
    // missing from the opening-fill table is a usage error.
    for (const std::string* product : {&opt.windowProduct, &opt.doorProduct})
        if (!product->empty() && !tables.fen.holds(*product)) {
            err << "brumalo-cli: в справочнике заполнений проёмов нет «" << *product << "»\n";
            return kUsage;
        }
    // The template is read only when given. A FileError here stops the import before the rooms
    // file is read.
    try {
        if (!opt.templateFile.empty())
            options.templ = model::readProjectFile(opt.templateFile);
    } catch (const FileError& e) {
        err << "brumalo-cli: " << e.what() << '\n';
        return kFileError;
    }

    roomimport::ImportPreview preview;
    try {
        // A rooms file that cannot be read at all writes nothing and gives kFileError.
        preview = roomimport::readRoomsFile(opt.file, options);
    } catch (const Error& e) {
        err << "brumalo-cli: " << e.what() << '\n';
        return kFileError;
    }
    // Problems of the file as a whole do not stop the import, but they make the final status
    // kFileError, even with --dry-run.
    for (const std::string& problem : preview.problems)
        err << "brumalo-cli: " << problem << '\n';

    // The rooms asked for: the ticked ones, or those --spaces names (a room
    // left out for its problems stays out).
    std::vector<bool> chosen(preview.rooms.size());
    if (opt.spaces.empty()) {
        for (std::size_t k = 0; k < chosen.size(); ++k)
            chosen[k] = preview.rooms[k].ticked;
    } else {
        // A name that is not in the file stops everything with kUsage before the preview is
        // printed. A name given twice only sets the same entry again.
        for (const std::string& id : splitIds(opt.spaces)) {
            const auto it = std::find_if(preview.rooms.begin(), preview.rooms.end(),
                                         [&](const auto& room) { return room.id == id; });
            if (it == preview.rooms.end()) {
                err << "brumalo-cli: в файле нет помещения «" << id << "»\n";
                return kUsage;
            }
            const auto k = static_cast<std::size_t>(it - preview.rooms.begin());
            // A room is refused only when it is unticked and has problems, so front() always has a
            // problem to show.
            chosen[k] = it->ticked || it->problems.empty();
            if (!chosen[k])
                err << "brumalo-cli: помещение «" << id << "» не импортировано: "
                    << it->problems.front() << '\n';
        }
    }
    printPreview(out, preview, chosen);
    // With --dry-run nothing is written.
    if (opt.dryRun)
        return preview.problems.empty() ? kOk : kFileError;

    // Rooms are copied in the file's order, whatever order --spaces lists them in.
    std::vector<roomimport::ImportedRoom> rooms;
    for (std::size_t k = 0; k < chosen.size(); ++k)
        if (chosen[k])
            rooms.push_back(preview.rooms[k]);
    // For every existing file, the callback gives the same answer: --overwrite.
    const auto result = roomimport::writeRooms(rooms, opt.out, opt.summary,
                                               [&](const std::string&) { return opt.overwrite; });
    for (const std::string& file : result.written)
        out << "Записан " << file << '\n';
    if (result.summary)
        out << "Записана сводка " << *result.summary << '\n';
    for (const std::string& failure : result.failed)
        err << "brumalo-cli: " << failure << '\n';
    // Rooms already written stay written when others fail.
    return result.failed.empty() && preview.problems.empty() ? kOk : kFileError;
}

} // namespace brumalo::cli
