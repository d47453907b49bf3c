/*
 * Derives a project's file description and window caption from its document state: a project still
 * named UntitledName gets no path, the dirty flag is copied as it is, and the caption joins the
 * program title and the file name.
 */
#include "model/app_state.h"

#include "model/document_file.h"

namespace brumalo::model {

DocumentFile projectFile(const ProjectDocument& project) {
    DocumentFile file;
    if (project.CurrentFileName != UntitledName)
        file.path = project.CurrentFileName;
    file.dirty = project.IsDirty;
    return file;
}

std::string captionText(std::string_view currentFileName) {
    return std::string(ProgramTitle) + " - " + std::string(currentFileName);
}

} // namespace brumalo::model
