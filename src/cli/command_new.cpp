// new FILE: what New followed by Save As writes, the reset record.
#include "cli_app.h"
#include "commands.h"
#include "model/app_state.h"
#include "model/errors.h"
#include "model/project_file.h"

#include <ostream>

namespace brumalo::cli {

int cmdNew(const std::string& file, std::ostream& err) {
    model::AppState state;
    model::LoadProject(state);
    state.CurrentFileName = file;
    try {
        model::SaveProject(state);
    } catch (const FileError& e) {
        err << "brumalo-cli: " << e.what() << '\n';
        return kFileError;
    }
    return kOk;
}

} // namespace brumalo::cli
