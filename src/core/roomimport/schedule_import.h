#pragma once
// Rooms from a room schedule: one row a room, the first row the heading.
//
// Data flow: readSheetFile (schedule_read.h) → Sheet → importSchedule →
// ImportPreview (room_files.h) → the preview → writeRooms. Each column's
// heading names an input of the record by its caption or record name
// (model::findInput), with a unit if its numbers are not in the stored one
// (schedule_heading.h); "Помещение", "Наименование", "Номер" name the room
// ("Номер" and "Наименование" both: "101 Офис"); "Площадь" gives a square
// plan when a row gives no wall length. Every value is set as the program's
// own entry sets it (model::setInput: range, list, the rectangular plan's
// walls 3 and 4); what a row cannot take stays the template's and is named
// among the row's problems, which leave the room unticked.

#include "roomimport/room_files.h"
#include "roomimport/schedule_read.h"

#include <string>

namespace brumalo::roomimport {

// The preview: file notes name each column matched (heading → caption) and
// those left out; columns are the room's name, the captions of the matched
// columns (values shown in options.unitSystem) and "Замечания" (the row's
// notes and problems).
[[nodiscard]] ImportPreview importSchedule(const Sheet& sheet, const ImportOptions& options);

// The schedule file at `path` (.csv, .xlsx) read and previewed. Throws
// FileError when it cannot be read, DataError when it is not a table.
[[nodiscard]] ImportPreview readScheduleFile(const std::string& path, const ImportOptions& options);

} // namespace brumalo::roomimport
