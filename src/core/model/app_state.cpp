#include "model/app_state.h"

namespace brumalo::model {

std::string captionText(std::string_view currentFileName) {
    return std::string(ProgramTitle) + " - " + std::string(currentFileName);
}

} // namespace brumalo::model
