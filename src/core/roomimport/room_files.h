#pragma once
// Rooms brought in from outside: what an import found, as the preview shows
// it, and writing the ticked rooms as project files and a summary.
//
// Data flow: a reader (gbxml_import.h for a building model, schedule_import.h
// for a room schedule) turns a file into an ImportPreview without writing
// anything: one ImportedRoom per space or row, each a whole project record
// (the template's, with what the source says written over it), the cells the
// preview shows, the approximations made and the problems met. The user (or
// the command line's --spaces) picks rooms; writeRooms then saves each as a
// project file in one folder and lists them in a new summary. An imported
// room is an ordinary project: it is calculated as any other.

#include "model/project_record.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::refdb {
struct RefTables;
}

namespace brumalo::roomimport {

// One room as the source gives it, before anything is written.
struct ImportedRoom {
    // The source's own name for it: a gbXML space's id, a schedule's row
    // number (from 1, the heading row not counted). What --spaces names.
    std::string id;
    // Its label in the summary: the space's name, the schedule's room column.
    std::string label;
    // The project file's name without folder or extension, as the source
    // gives it ("101 Офис"); writeRooms makes it a safe name (safeFileName).
    std::string fileName;
    model::ProjectRecord record;
    // Ticked in the preview unless the room should not be imported as it is
    // (an unconditioned space, a row with problems).
    bool ticked = true;
    // The preview's cells, one per ImportPreview::columns, in the preview's
    // units.
    std::vector<std::string> cells;
    // What the import had to assume or approximate for this room, in words
    // ("план — квадрат по площади 24,0 м²").
    std::vector<std::string> notes;
    // What could not be taken (the room keeps the template's value there),
    // naming the element or column.
    std::vector<std::string> problems;
};

struct ImportPreview {
    std::vector<std::string> columns; // the headings of the rooms' cells
    std::vector<ImportedRoom> rooms;
    // Said of the file as a whole: a part that could not be read, the
    // columns matched and not matched, the product chosen for the windows.
    std::vector<std::string> notes;
    std::vector<std::string> problems;
};

// What every import needs besides the file.
struct ImportOptions {
    // What the source does not say: insulation, construction, regime,
    // ventilation, margin, shading, notes. Default: the reset record.
    model::ProjectRecord templ;
    // The reference tables: city and product names are checked against them.
    // May be null (nothing checked, no product chosen by default).
    const refdb::RefTables* tables = nullptr;
    // The glazing product of the windows when the template names none; empty:
    // the first window product of the tables.
    std::string windowProduct;
    // The product of the doors when the template names none; empty: doors
    // stay out of the apertures.
    std::string doorProduct;
    // The units of the preview's cells (0 SI, 1 American).
    std::int16_t unitSystem = 0;
    // Told the share of the file read (0..1) now and then; returning false
    // stops the reading (the preview then holds what was read, with a
    // problem saying it was stopped).
    std::function<bool(double)> progress;
};

// `name` as a file name every system takes: the characters Windows forbids
// (<>:"/\|?* and control characters) replaced by "_", trailing dots and
// spaces dropped, a device name (CON, NUL, COM1…) given a "_", an empty name
// "помещение", at most 100 characters.
[[nodiscard]] std::string safeFileName(std::string_view name);

// The files writeRooms would write for `rooms` in `folder`: for each room,
// the absolute path of its project file (safeFileName + ".rcf"; a second room
// of the same name gets " (2)", " (3)" …). Nothing is touched.
[[nodiscard]] std::vector<std::string> plannedFiles(const std::vector<ImportedRoom>& rooms,
                                                    const std::string& folder);

// Where the rooms of `source` go unless the user says otherwise: a folder
// named after the file beside it ("здание.xml" → "здание"), and in it a
// summary of the same name ("здание/здание.rcs"). Absolute paths.
struct Destination {
    std::string folder;
    std::string summary;
};
[[nodiscard]] Destination defaultDestination(const std::string& source);

struct WriteResult {
    std::vector<std::string> written; // the project files written, in order
    std::vector<std::string> failed;  // "<file>: <cause>" of those that were not
    std::optional<std::string> summary; // the summary written, if any
};

// Writes each room's record to its planned file in `folder` (made when
// missing) and, when `summaryPath` is not empty, a new summary listing the
// written rooms under their labels. An existing file is written over only
// when `overwrite` says so for it (null: never; it is then a failure). A
// file that cannot be written is named in `failed`, the others still
// written; each file is written whole or not at all.
[[nodiscard]] WriteResult writeRooms(const std::vector<ImportedRoom>& rooms,
                                     const std::string& folder, const std::string& summaryPath,
                                     const std::function<bool(const std::string&)>& overwrite);

} // namespace brumalo::roomimport
