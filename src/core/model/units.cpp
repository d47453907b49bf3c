/*
 * Converts values between the stored international units and the units shown, using the kKinds
 * entry found by the kind's position in the enum. Values are shown through toDisplay, which
 * formatValue and displayText build on, and read back through readEnteredNumber and toStorage.
 * Only unit system kAmerican converts: any other value passes through unchanged. Temperature uses
 * ConvertTemperature, and every other kind uses its factor, where a factor of 0 means the value is
 * the same in both systems.
 */
#include "model/units.h"

#include "model/number_text.h"
#include "model/text.h"

#include <algorithm>
#include <array>

namespace brumalo::model {

namespace {

const KindInfo& info(Kind kind) {
    // The order of kKinds must match the order of Kind, because the enum value is the index.
    return kKinds[static_cast<std::size_t>(kind)];
}

bool american(std::int16_t unitSystem) {
    return unitSystem == kAmerican;
}

} // namespace

double ConvertTemperature(double value, std::string_view target) {
    if (target == "F")
        return value * kFahrenheitPerKelvin + 32;
    if (target == "C")
        return (value - 32) / kFahrenheitPerKelvin;
    return 0;
}

std::string_view suffixOf(Kind kind, std::int16_t unitSystem) {
    return american(unitSystem) ? info(kind).usSuffix : info(kind).siSuffix;
}

double toDisplay(Kind kind, double stored, std::int16_t unitSystem) {
    if (!american(unitSystem))
        return stored;
    if (kind == Kind::Temperature)
        return ConvertTemperature(stored, "F");
    const double f = info(kind).factor;
    // For example, a Length of 254 mm shows as 254 ÷ 25.4 = 10 in; Power has factor 0 and shows as
    // stored.
    return f == 0 ? stored : stored / f;
}

double toStorage(Kind kind, double shown, std::int16_t unitSystem) {
    if (!american(unitSystem))
        return shown;
    if (kind == Kind::Temperature)
        return ConvertTemperature(shown, "C");
    const double f = info(kind).factor;
    // The inverse of toDisplay: 10 in is stored as 10 × 25.4 = 254 mm.
    return f == 0 ? shown : shown * f;
}

std::string formatValue(Kind kind, double stored, std::int16_t unitSystem) {
    return formatFixed(toDisplay(kind, stored, unitSystem), decimalsOf(kind));
}

std::string displayText(Kind kind, double stored, std::int16_t unitSystem) {
    return formatValue(kind, stored, unitSystem) + std::string(suffixOf(kind, unitSystem));
}

std::int32_t parseText(Kind kind, std::string_view text, std::int16_t unitSystem) {
    return roundHalfEven32(toStorage(kind, readEnteredNumber(text).value, unitSystem));
}

ParsedEntry parseEntry(Kind kind, std::string_view text, std::int16_t unitSystem) {
    const EnteredNumber read = readEnteredNumber(text);
    const auto stored = roundHalfEven32(toStorage(kind, read.value, unitSystem));
    // The rest begins after the blanks that follow the number.
    const std::string_view rest = trimRight(read.rest);
    std::string_view unit = suffixOf(kind, unitSystem);
    // The suffix starts with a space (" in"), so the leading blanks are removed before it is
    // compared with the typed rest.
    unit.remove_prefix(std::min(unit.find_first_not_of(' '), unit.size()));
    // The entry counts as cut only when text remains that is not the start of the suffix: for
    // American Length, "12 in" and "12 i" are not cut, but "12 kg" is.
    return {stored, !rest.empty() && !unit.starts_with(rest)};
}

std::string_view gainsHeading(std::int16_t unitSystem) {
    return american(unitSystem) ? "Теплоприток (BTU/h)" : "Теплоприток (Вт)";
}

std::string_view loadsHeading(std::int16_t unitSystem) {
    return american(unitSystem) ? "Тепл. нагрузка (BTU/h)" : "Тепл. нагрузка (Вт)";
}

} // namespace brumalo::model
