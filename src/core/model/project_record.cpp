#include "model/project_record.h"

#include "model/text.h"

namespace brumalo::model {

ProjectRecord::ProjectRecord() {
    for (auto& name : IsolName)
        setText(name, kNone, kIsolNameWidth);
    for (std::size_t b = 1; b < FenName.size(); ++b)
        setText(FenName[b], kNone, kFenNameWidth);
    setText(CityName, kDefaultCity, kCityNameWidth);
    setText(CustomerInfo, "", kInfoWidth);
    setText(ProjectInfo, "", kInfoWidth);
}

void resetRecord(ProjectRecord& record) {
    record = ProjectRecord{};
}

void setText(std::string& field, std::string_view text, std::size_t width) {
    field = fixedWidth(text, width);
}

} // namespace brumalo::model
