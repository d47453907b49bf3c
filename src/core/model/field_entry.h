#pragma once
// What a number field of the views says about the value it keeps.
//
// A field stores every edit of its text at once (parseEntry). Leaving it
// keeps the typed number in the field's range (and in an extra range another
// field sets), rounds it to the whole number the field shows, in the units
// shown, a half away from zero ("24,5" °C shows 25 °C; "2,5" обмен/час shows
// 3), and rewrites the text, which stores that value. Whenever the value kept
// is not the number typed, the field says so in the status bar, in the units
// shown and with the number as the user typed it (a decimal comma stays a
// comma): the words are made here, so that they are the same in every view.

#include "model/fields.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brumalo::model {

// The range a number field keeps, in the shown units: "от 0 до 50 °C", or
// "не меньше 2000 мм" for a field without an upper bound of its own.
[[nodiscard]] std::string rangeText(const FieldDef& def, std::int16_t unitSystem);

// The outcome of leaving a number field whose text is `typed`.
struct LeftField {
    std::string text; // what the field then shows; storing it gives the value kept
    std::string note; // what the status bar says; empty when the typed number is kept
};
// `extraClamp` (stored units) applies after the field's own range.
[[nodiscard]] LeftField leaveField(const FieldDef& def, std::string_view typed,
                                   std::int16_t unitSystem,
                                   const std::function<double(double)>& extraClamp = {});

} // namespace brumalo::model
