#include "model/units.h"

#include "model/number_text.h"

#include <array>

namespace brumalo::model {

namespace {

struct KindInfo {
    double factor; // American shown value = stored ÷ factor; 0 = no conversion
    std::string_view siSuffix;
    std::string_view usSuffix;
    int decimals;
};

// Indexed by Kind. Temperature converts by ConvertTemperature, not a factor.
constexpr std::array<KindInfo, 11> kKinds = {{
    {25.4, " мм", " in", 0},
    {0, " °C", " °F", 0},
    {1.699, " куб.м/ч", " cu.ft/min", 0},
    {1.0548, " кДж/ч", " BTU/h", 0},
    {0, " Вт", " Вт", 0},
    {0, " %", " %", 0},
    {0, " обмен/час", " обмен/час", 0},
    {0, "", "", 0},
    {0.293, "", "", 1},
    {5.68, " Вт/(кв.м ·°C)", " BTU/(h ·sq.ft ·°F)", 3},
    {1.73, " Вт/(м ·°C)", " BTU/(h ·ft ·°F)", 3},
}};

const KindInfo& info(Kind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

bool american(std::int16_t unitSystem) {
    return unitSystem == kAmerican;
}

} // namespace

double ConvertTemperature(double value, std::string_view target) {
    if (target == "F")
        return value * 1.8 + 32;
    if (target == "C")
        return (value - 32) / 1.8;
    return 0;
}

int decimalsOf(Kind kind) {
    return info(kind).decimals;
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
    return f == 0 ? stored : stored / f;
}

double toStorage(Kind kind, double shown, std::int16_t unitSystem) {
    if (!american(unitSystem))
        return shown;
    if (kind == Kind::Temperature)
        return ConvertTemperature(shown, "C");
    const double f = info(kind).factor;
    return f == 0 ? shown : shown * f;
}

std::string formatValue(Kind kind, double stored, std::int16_t unitSystem) {
    return formatFixed(toDisplay(kind, stored, unitSystem), decimalsOf(kind));
}

std::string displayText(Kind kind, double stored, std::int16_t unitSystem) {
    return formatValue(kind, stored, unitSystem) + std::string(suffixOf(kind, unitSystem));
}

std::int32_t parseText(Kind kind, std::string_view text, std::int16_t unitSystem) {
    return roundHalfEven32(toStorage(kind, readLeadingNumber(text), unitSystem));
}

std::string_view gainsHeading(std::int16_t unitSystem) {
    return american(unitSystem) ? "Теплоприток (BTU/h)" : "Теплоприток (Вт)";
}

std::string_view loadsHeading(std::int16_t unitSystem) {
    return american(unitSystem) ? "Тепл. нагрузка (BTU/h)" : "Тепл. нагрузка (Вт)";
}

} // namespace brumalo::model
