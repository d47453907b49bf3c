#pragma once
// The kinds of file the program's dialogs open and save, as data: each
// kind's extension, its filter list and, for the documents, the titles of
// their open and save dialogs. Every file dialog reads its kind here.

#include <QString>
#include <string_view>

namespace brumalo::services {

enum class FileKind {
    Project, // a room's project file
    Summary, // a room summary
    Pdf,     // a printed report
    Csv,     // a table as text (a reference table, a summary)
    Xlsx,    // a summary as an Excel workbook
    BuildingModel, // a building model to import rooms from (gbXML)
    RoomSchedule,  // a room schedule to import rooms from (Excel, CSV)
};

struct FileKindDef {
    FileKind kind;
    std::string_view suffix;    // the extension without its dot, added to a name typed without one
    std::string_view filter;    // the dialog's filter list, "All files" last
    std::string_view openTitle; // the document's open dialog ("" for no document)
    std::string_view saveTitle; // the document's save dialog ("" for no document)
};

[[nodiscard]] const FileKindDef& fileKind(FileKind kind);
[[nodiscard]] QString suffixOf(FileKind kind);
[[nodiscard]] QString filterOf(FileKind kind);
[[nodiscard]] QString openTitleOf(FileKind kind);
[[nodiscard]] QString saveTitleOf(FileKind kind);

} // namespace brumalo::services
