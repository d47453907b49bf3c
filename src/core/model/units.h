#pragma once
// Units and display forms. The record and the reference tables hold
// international units only; a value is converted to the chosen unit system
// only when it is shown or parsed. One table below gives each quantity kind
// its American factor, suffixes and number pattern.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brumalo::model {

// UnitSystem values: 0 international, 1 American.
inline constexpr std::int16_t kInternational = 0;
inline constexpr std::int16_t kAmerican = 1;

enum class Kind {
    Length,        // mm; American inches (÷ 25.4)
    Temperature,   // °C; American °F (ConvertTemperature)
    AirFlow,       // air flow per person, m³/h; American cu.ft/min (÷ 1.699)
    HeatFlow,      // miscellaneous sources, kJ/h; American BTU/h (÷ 1.0548)
    Power,         // W in both systems
    Percentage,    // % in both systems
    AirChangeRate, // changes per hour in both systems
    Count,         // pieces, no suffix
    HeatGain,      // results, W; American BTU/h (÷ 0.293); pattern "0.0", no suffix
    Transmittance, // product U, W/(m²·°C); American ÷ 5.68; pattern "0.000"
    Conductivity,  // insulation λ, W/(m·°C); American ÷ 1.73; pattern "0.000"
};

// The conversions of each kind, indexed by Kind: the one table of the
// program's unit factors (the trail reads it too).
struct KindInfo {
    double factor; // American shown value = stored ÷ factor; 0 = no conversion
    std::string_view siSuffix;
    std::string_view usSuffix;
    int decimals;
};
// Temperature converts by ConvertTemperature, not a factor.
inline constexpr std::array<KindInfo, 11> kKinds = {{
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
// The American factor of a kind: American shown value = stored ÷ factor.
[[nodiscard]] constexpr double americanFactor(Kind kind) {
    return kKinds[static_cast<std::size_t>(kind)].factor;
}
// A temperature difference of 1 K is 1.8 °F.
inline constexpr double kFahrenheitPerKelvin = 1.8;

// target "F": value × 1.8 + 32; "C": (value − 32) ÷ 1.8; any other target: 0.
[[nodiscard]] double ConvertTemperature(double value, std::string_view target);

// Decimal places of the kind's pattern: 0, 1 or 3.
[[nodiscard]] constexpr int decimalsOf(Kind kind) {
    return kKinds[static_cast<std::size_t>(kind)].decimals;
}
// The suffix shown after a value (begins with a space, or is empty).
[[nodiscard]] std::string_view suffixOf(Kind kind, std::int16_t unitSystem);

// A stored value in the units shown, and a shown number in stored units
// (unrounded). Only American units convert.
[[nodiscard]] double toDisplay(Kind kind, double stored, std::int16_t unitSystem);
[[nodiscard]] double toStorage(Kind kind, double shown, std::int16_t unitSystem);

// The stored value converted and formatted with the kind's pattern, no suffix.
[[nodiscard]] std::string formatValue(Kind kind, double stored, std::int16_t unitSystem);
// The same followed by the kind's suffix: what a field or label shows.
[[nodiscard]] std::string displayText(Kind kind, double stored, std::int16_t unitSystem);
// The leading number of an entered text, converted to stored units and
// rounded halves-to-even. Throws OverflowError.
// A decimal comma counts as the point (readEnteredNumber).
[[nodiscard]] std::int32_t parseText(Kind kind, std::string_view text, std::int16_t unitSystem);
// parseText's value, and whether the reading dropped some of the text: what
// follows the number other than blanks and the kind's suffix in the shown
// units (or the start of it, as while the suffix is typed or erased).
struct ParsedEntry {
    std::int32_t stored;
    bool cut;
};
[[nodiscard]] ParsedEntry parseEntry(Kind kind, std::string_view text, std::int16_t unitSystem);

// The value-column headings of the two result tables.
[[nodiscard]] std::string_view gainsHeading(std::int16_t unitSystem);
[[nodiscard]] std::string_view loadsHeading(std::int16_t unitSystem);

} // namespace brumalo::model
