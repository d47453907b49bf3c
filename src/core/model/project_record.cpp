/*
 * Builds the reset record from the in-class defaults plus the padded "(нет)" and default-city
 * texts; resetRecord and setText keep every text field at its fixed width through fixedWidth.
 */
#include "model/project_record.h"

#include "model/text.h"

namespace brumalo::model {

ProjectRecord::ProjectRecord() {
    // The padded reset texts, made once (every load starts from a reset record).
    static const std::string isolNone = fixedWidth(kNone, kIsolNameWidth);
    static const std::string fenNone = fixedWidth(kNone, kFenNameWidth);
    static const std::string defaultCity = fixedWidth(kDefaultCity, kCityNameWidth);
    static const std::string noInfo = fixedWidth("", kInfoWidth);
    IsolName.fill(isolNone);
    // Starts at 1 because FenName[0] is unused and stays an empty string.
    for (std::size_t b = 1; b < FenName.size(); ++b)
        FenName[b] = fenNone;
    CityName = defaultCity;
    CustomerInfo = noInfo;
    ProjectInfo = noInfo;
}

void resetRecord(ProjectRecord& record) {
    record = ProjectRecord{};
}

void setText(std::string& field, std::string_view text, std::size_t width) {
    field = fixedWidth(text, width);
}

} // namespace brumalo::model
