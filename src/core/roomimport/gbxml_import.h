#pragma once
// Rooms from a building model exported as gbXML (Revit, ArchiCAD, OpenStudio…).
//
// Data flow: the file's bytes are parsed (pugixml, from a buffer, no DTD
// processing) into plain facts — spaces, the surfaces bounding them, their
// openings — in millimetres, m², m³ and degrees clockwise from true north
// (gbxml_read.cpp); each space then becomes one ImportedRoom: the template's
// record with the plan, enclosures, apertures, people and appliances the
// model gives written over it (gbxml_map.cpp), and the preview's cells
// (gbxml_preview.cpp). Nothing is written anywhere.
//
// Bad input never throws: a file that is not gbXML, malformed XML, a space
// whose area cannot be found, a surface naming a space that does not exist,
// a number that is not a number — each is a problem in words naming the
// element and the space, and everything else is still imported.

#include "roomimport/room_files.h"

#include <string>
#include <string_view>

namespace brumalo::roomimport {

// The preview of the gbXML document `xml`.
[[nodiscard]] ImportPreview readGbxml(std::string_view xml, const ImportOptions& options);

// The same for the file at `path` (UTF-8). Throws FileError when the file
// cannot be read (missing, unreadable, larger than 512 MB).
[[nodiscard]] ImportPreview readGbxmlFile(const std::string& path, const ImportOptions& options);

} // namespace brumalo::roomimport
