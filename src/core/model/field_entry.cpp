/*
 * Turns a number field's range and the text left in it into what the field shows and what the
 * status bar says. leaveField reads the typed number and converts it to stored units. It clamps
 * the value to the field's range, then to an optional extra range, and compares the result with
 * the number entered. rangeText supplies the range wording that leaveField's note quotes.
 */
#include "model/field_entry.h"

#include "model/errors.h"
#include "model/number_text.h"
#include "model/text.h"
#include "model/units.h"

#include <cmath>

namespace brumalo::model {

std::string rangeText(const FieldDef& def, std::int16_t unitSystem) {
    // A field whose max is kFieldMax has no upper bound of its own, so only the lower bound is
    // named.
    if (def.max >= kFieldMax)
        return "не меньше " + displayText(def.kind, def.min, unitSystem);
    return "от " + formatValue(def.kind, def.min, unitSystem) + " до " +
           displayText(def.kind, def.max, unitSystem);
}

LeftField leaveField(const FieldDef& def, std::string_view typed, std::int16_t unitSystem,
                     const std::function<double(double)>& extraClamp) {
    double shown = 0; // the typed number, in the units shown
    std::string_view asTyped;
    try {
        const EnteredNumber read = readEnteredNumber(typed);
        shown = read.value;
        // asTyped keeps only the number part, up to where read.rest begins, so the note repeats
        // the number without any trailing words.
        asTyped =
            trimBlanks(typed.substr(0, static_cast<std::size_t>(read.rest.data() - typed.data())));
    } catch (const OverflowError&) {
        // Cannot happen after the field's change handling, which empties such a text.
    }
    // An overflowing text leaves shown at 0, which is then converted and clamped like any typed
    // number.
    const double entered = toStorage(def.kind, shown, unitSystem);
    double kept = entered;
    if (kept < def.min)
        kept = def.min;
    if (kept > def.max)
        kept = def.max;
    if (extraClamp)
        kept = extraClamp(kept);
    LeftField out{displayText(def.kind, kept, unitSystem), {}};
    // A fraction is named as typed; a whole number as the field would show it.
    const bool fraction = std::isfinite(shown) && shown != std::trunc(shown) && !asTyped.empty();
    const std::string enteredText =
        fraction ? std::string(asTyped) + std::string(suffixOf(def.kind, unitSystem))
                 : displayText(def.kind, entered, unitSystem);
    // The range note comes first: an out-of-range fraction gets only that note, so the
    // whole-number note appears only when clamping changed nothing.
    if (kept != entered)
        out.note = "Значение " + enteredText + " вне допустимых пределов (" +
                   rangeText(def, unitSystem) + "): записано " + out.text + ".";
    else if (fraction)
        out.note = enteredText + ": поле хранит целые, записано " + out.text;
    return out;
}

} // namespace brumalo::model
