#pragma once
// The files rooms are imported from, told apart by their extension: a
// building model (gbXML: .xml, .gbxml) or a room schedule (.csv, .xlsx). A
// file with another extension is told by its first bytes: a ZIP container is
// a workbook, "<" begins XML, anything else is read as CSV. The window and
// the command line read every such file through readRoomsFile.

#include "roomimport/room_files.h"

#include <string>
#include <string_view>

namespace brumalo::roomimport {

enum class Source {
    BuildingModel, // gbXML
    Schedule,      // a table, one row a room
};

// What `path` holds, by its extension; `head` (the file's first bytes, may be
// empty) decides for another extension.
[[nodiscard]] Source sourceOf(const std::string& path, std::string_view head);

// The file's rooms as the preview shows them, nothing written. Throws
// FileError when the file cannot be read, DataError when a table cannot be
// taken as one; a model file's faults are problems of the preview.
[[nodiscard]] ImportPreview readRoomsFile(const std::string& path, const ImportOptions& options);

} // namespace brumalo::roomimport
