#include "model/app_state.h"

#include "model/document_file.h"

namespace brumalo::model {

DocumentFile projectFile(const AppState& state) {
    DocumentFile file;
    if (state.CurrentFileName != UntitledName)
        file.path = state.CurrentFileName;
    file.dirty = state.IsDirty;
    return file;
}

std::string captionText(std::string_view currentFileName) {
    return std::string(ProgramTitle) + " - " + std::string(currentFileName);
}

} // namespace brumalo::model
