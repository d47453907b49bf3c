#pragma once
// What every document of the program has beside its content (a project's
// record, a summary's rooms): where its file is — none while it has no name
// — and whether it changed since it was last read or written. The program's
// settings (units, folders, database) belong to no document.

#include <optional>
#include <string>

namespace brumalo::model {

struct DocumentFile {
    std::optional<std::string> path; // the file (UTF-8); none while untitled
    bool dirty = false;              // changed since last read or written
};

// The project as a document: its file (none while CurrentFileName is
// UntitledName) and IsDirty.
struct ProjectDocument;
[[nodiscard]] DocumentFile projectFile(const ProjectDocument& project);

} // namespace brumalo::model
