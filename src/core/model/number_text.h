#pragma once
// Numbers as text, independent of the system locale.
//
// Entry: the leading number of a text is read ("." only, blanks inside the
// number skipped, exponent with E or D, reading stops at the first other
// character, no number reads 0), then rounded halves-to-even into a 32-bit
// integer. What the user types into an entry field is read the same way,
// except that a decimal comma counts as the point (readEnteredNumber). Display: a value is
// formatted with 0, 1 or 3 decimals by rounding its 15-significant-digit decimal form half away
// from zero, so 0.15 shows "0.2" and 2.5 shows "3"; "-0" and "-0.0" are never shown.

#include <cstdint>
#include <string>
#include <string_view>

namespace brumalo::model {

// The leading number of `text`. Throws OverflowError when the number is
// beyond the double range; a number too small for it reads 0.
[[nodiscard]] double readLeadingNumber(std::string_view text);

// A number the user typed into an entry field: read as readLeadingNumber
// reads it, except that a decimal comma counts as the point ("24,5" reads
// 24.5, "1,5e2" 150; a text without a comma reads the same), and with the
// part of the text the reading left out ("abc" of "24abc", all of "abc").
// Blanks around the number, and a text that is only the start of a number
// ("-", "-,"), leave nothing out. Throws OverflowError as readLeadingNumber.
struct EnteredNumber {
    double value;
    std::string_view rest; // a view into the text read
};
[[nodiscard]] EnteredNumber readEnteredNumber(std::string_view text);

// Nearest whole number, a half going to the even neighbour (2.5 → 2, 3.5 → 4).
// Throws OverflowError when it does not fit a 32-bit signed integer.
[[nodiscard]] std::int32_t roundHalfEven32(double value);

// `value` with `decimals` decimal places (the patterns "0", "0.0", "0.000").
// Throws CalcError for an infinite or NaN value: such a text is never shown.
[[nodiscard]] std::string formatFixed(double value, int decimals);
// The same, always taking the 15 significant digits from the exact decimal
// expansion of the value (slower): the reference formatFixed must agree with.
[[nodiscard]] std::string formatFixedExactly(double value, int decimals);

// The decimal number `text` (NUL-terminated: a sign, digits, ".", an
// exponent) read as the "C" locale reads it, whatever locale the program runs
// in. `overflow` tells a number too large for a double (the result is then
// infinite) from one too small (the result is then 0 or subnormal).
[[nodiscard]] double parseCDecimal(const char* text, bool& overflow);

} // namespace brumalo::model
