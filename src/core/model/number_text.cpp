#include "model/number_text.h"

#include "model/errors.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace brumalo::model {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The digits and exponent of a scientific form written by to_chars.
void splitScientific(const char* p, const char* end, bool& negative, char* digits, int& nd,
                     int& exponent) {
    negative = *p == '-';
    if (negative)
        ++p;
    nd = 0;
    for (; *p != 'e'; ++p)
        if (isDigit(*p))
            digits[nd++] = *p;
    ++p; // past 'e'
    const bool expNegative = *p == '-';
    ++p; // the exponent's sign is always written
    exponent = 0;
    for (; p < end; ++p)
        exponent = exponent * 10 + (*p - '0');
    if (expNegative)
        exponent = -exponent;
}

// The value's decimal form rounded to 15 significant digits (fewer when the
// rest are zeros): `nd` digits d.ddd… × 10^exponent.
//
// The shortest form that reads back as the value (to_chars without a
// precision, fast) decides it in all but one case. With at most 15 digits it
// is the answer. With 17 digits, no 15-digit rounding boundary (a number of
// 16 digits ending in 5) lies between it and the value — that number would
// read back too and be shorter — and it is not one itself, so rounding it
// gives the value's rounding. With 16 digits the same holds unless its 16th
// digit is 5; only then the exact, slower rounding of to_chars with a
// precision is asked for.
// The fast way for the magnitudes the program shows (1e-8 up to 1e15): scale
// the value by an exact power of ten to 15 whole digits and round that
// product, whose exact value fma gives as the rounded product plus its error.
// False when the value is outside that range or the product is exactly half
// way (a tie the slower ways settle).
bool fifteenDigitsScaled(double a, std::uint64_t& digits, int& exponent) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!(a >= 1e-8 && a < 1e15))
        return false;
    // floor(log2 a × log10 2), the decimal exponent or one less; a is a
    // normal positive double here, so log2 is its biased exponent less 1023.
    const int log2a = static_cast<int>(std::bit_cast<std::uint64_t>(a) >> 52) - 1023;
    int e = (log2a * 1233) >> 12;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = 14 - e;
        if (k < 0 || k > 22)
            return false;
        const double scale = kPow10[k];
        const double p = a * scale;
        if (p >= 1e15) {
            ++e;
            continue;
        }
        if (p < 1e14) {
            --e;
            continue;
        }
        const double err = std::fma(a, scale, -p); // a × scale = p + err exactly
        double whole = std::floor(p);
        const double frac = p - whole; // exact: p has no bits below its ulp
        if (frac > 0.5 || (frac == 0.5 && err > 0))
            whole += 1;
        else if (frac == 0.5 && err == 0)
            return false;
        auto n = static_cast<std::uint64_t>(whole);
        if (n == 1000000000000000ULL) { // rounded up to the next power of ten
            n /= 10;
            ++e;
        }
        digits = n;
        exponent = e;
        return true;
    }
    return false;
}

void fifteenDigits(double value, bool& negative, char* digits, int& nd, int& exponent,
                   bool exactOnly) {
    char sci[48];
    if (exactOnly) {
        const auto exact =
            std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
        splitScientific(sci, exact.ptr, negative, digits, nd, exponent);
        return;
    }
    auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    char all[17];
    splitScientific(sci, res.ptr, negative, all, nd, exponent);
    if (nd <= 15) {
        std::copy(all, all + nd, digits);
        return;
    }
    if (nd == 16 && all[15] == '5') {
        res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
        splitScientific(sci, res.ptr, negative, digits, nd, exponent);
        return;
    }
    std::copy(all, all + 15, digits);
    nd = 15;
    if (all[15] >= '5') { // round up; a carry past the first digit adds one to the exponent
        int k = 14;
        for (; k >= 0 && digits[k] == '9'; --k)
            digits[k] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }
}

} // namespace

namespace {

// The leading number of `text`; `comma` reads a decimal comma as the point.
// `consumed` gets the length of the text the reading took: the number with
// the blanks around it, all of a text that holds only the start of a number
// ("-", "-,"), none of a text without a number.
double readNumber(std::string_view text, bool comma, std::size_t& consumed) {
    auto isPoint = [comma](char c) { return c == '.' || (comma && c == ','); };
    consumed = text.size();
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Most texts are what the program wrote itself: an optional "-", a few
    // digits with an optional point, nothing else. Their whole-number value
    // divided by an exact power of ten is the correctly rounded number, as
    // from_chars would give it.
    {
        std::size_t i = 0;
        const bool negative = !text.empty() && text[0] == '-';
        if (negative)
            ++i;
        std::uint64_t whole = 0;
        int count = 0, decimals = -1;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (isDigit(c)) {
                whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
                ++count;
                decimals += decimals >= 0 ? 1 : 0;
            } else if (isPoint(c) && decimals < 0) {
                decimals = 0;
            } else {
                break;
            }
            if (count > 15)
                break;
        }
        if (i == text.size() && count > 0) {
            const double v = static_cast<double>(whole) / kPow10[decimals < 0 ? 0 : decimals];
            return negative ? -v : v;
        }
    }
    // Gather the number's characters into a plain form that from_chars reads.
    // Blanks inside the number are skipped, so the plain form is never longer
    // than the text.
    std::string heapBuf;
    char stackBuf[64];
    char* plain = stackBuf;
    if (text.size() + 2 > sizeof stackBuf) {
        heapBuf.resize(text.size() + 2);
        plain = heapBuf.data();
    }
    std::size_t n = 0;
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
    };
    auto digits = [&] {
        bool any = false;
        for (skipBlanks(); pos < text.size() && isDigit(text[pos]); skipBlanks()) {
            plain[n++] = text[pos++];
            any = true;
        }
        return any;
    };
    skipBlanks();
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    bool mantissa = digits();
    if (pos < text.size() && isPoint(text[pos])) {
        plain[n++] = '.';
        ++pos;
        mantissa = digits() || mantissa;
    }
    if (!mantissa) {
        skipBlanks();
        if (pos < text.size())
            consumed = 0;
        return 0;
    }
    if (pos < text.size() &&
        (text[pos] == 'e' || text[pos] == 'E' || text[pos] == 'd' || text[pos] == 'D')) {
        ++pos;
        const std::size_t before = n;
        plain[n++] = 'e';
        skipBlanks();
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            plain[n++] = text[pos++];
        if (!digits()) // "2e" reads 2
            n = before;
    }
    skipBlanks();
    consumed = pos;
    double v = 0;
    // Plain digits with a point among blanks or followed by other text: the
    // same exact division as above.
    if (n <= 16) {
        std::uint64_t whole = 0;
        int count = 0, decimals = -1;
        bool plainForm = true;
        for (std::size_t k = 0; k < n && plainForm; ++k) {
            if (plain[k] == '.') {
                decimals = 0;
            } else if (isDigit(plain[k])) {
                whole = whole * 10 + static_cast<std::uint64_t>(plain[k] - '0');
                ++count;
                if (decimals >= 0)
                    ++decimals;
            } else {
                plainForm = false; // an exponent
            }
        }
        if (plainForm && count <= 15) {
            v = static_cast<double>(whole) / kPow10[decimals < 0 ? 0 : decimals];
            return negative ? -v : v;
        }
    }
    const auto res = std::from_chars(plain, plain + n, v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: parseCDecimal tells which.
        plain[n] = '\0';
        bool overflow = false;
        v = parseCDecimal(plain, overflow);
        if (overflow)
            throw OverflowError("Переполнение: число «" + std::string(text) + "» слишком велико.");
    }
    return negative ? -v : v;
}

} // namespace

double readLeadingNumber(std::string_view text) {
    std::size_t consumed = 0;
    return readNumber(text, false, consumed);
}

EnteredNumber readEnteredNumber(std::string_view text) {
    std::size_t consumed = 0;
    const double value = readNumber(text, true, consumed);
    return {value, text.substr(consumed)};
}

std::int32_t roundHalfEven32(double value) {
    const double r = std::nearbyint(value); // the default mode rounds halves to even
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw OverflowError("Переполнение: число не помещается в 32-битное целое.");
    return static_cast<std::int32_t>(r);
}

namespace {

// The text of 15 digits d.ddd… × 10^exponent with `decimals` (0..3) decimal
// places, the next digit rounding half away from zero: whole-number
// arithmetic only.
std::string formatScaled(std::uint64_t digits, int exponent, bool negative, int decimals) {
    static constexpr std::uint64_t kPow10[] = {1,
                                               10,
                                               100,
                                               1000,
                                               10000,
                                               100000,
                                               1000000,
                                               10000000,
                                               100000000,
                                               1000000000,
                                               10000000000,
                                               100000000000,
                                               1000000000000,
                                               10000000000000,
                                               100000000000000,
                                               1000000000000000};
    // Units of 10^-decimals kept: the first `keep` of the 15 digits.
    const int keep = exponent + 1 + decimals;
    std::uint64_t units = 0;
    if (keep >= 15) {
        units = digits * kPow10[keep - 15]; // keep ≤ 14 + 1 + 3: below 2^63
    } else if (keep == 0) {
        units = digits >= 500000000000000ULL ? 1 : 0;
    } else if (keep > 0) {
        const std::uint64_t div = kPow10[15 - keep];
        units = digits / div;
        if ((digits % div) * 2 >= div)
            ++units;
    }
    char text[32];
    char* end = text + sizeof text;
    char* begin = end;
    for (int k = 0; k < decimals; ++k) {
        *--begin = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (decimals > 0)
        *--begin = '.';
    do {
        *--begin = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0);
    const bool zero = std::all_of(begin, end, [](char c) { return c == '0' || c == '.'; });
    if (negative && !zero)
        *--begin = '-';
    return std::string(begin, end);
}

std::string formatFixedWith(double value, int decimals, bool exactOnly) {
    if (!std::isfinite(value))
        throw CalcError("Результат вычисления не является конечным числом.");
    if (decimals < 0)
        decimals = 0;
    if (!exactOnly && decimals <= 3) {
        std::uint64_t scaled = 0;
        int e = 0;
        if (value != 0 && fifteenDigitsScaled(std::fabs(value), scaled, e))
            return formatScaled(scaled, e, value < 0, decimals);
    }
    bool negative = false;
    char digits[15]{};
    int nd = 0;
    int exponent = 0;
    fifteenDigits(value, negative, digits, nd, exponent, exactOnly);

    // Keep the digits down to the last decimal place, rounding half away from
    // zero on the next one: `kept` then counts units of 10^-decimals, written
    // right-aligned into `out` with room for a carry.
    const int keep = exponent + 1 + decimals;
    char out[400];
    char* end = out + sizeof out;
    char* begin = end;
    if (keep <= 0) {
        *--begin = (keep == 0 && digits[0] >= '5') ? '1' : '0';
    } else {
        for (int k = keep - 1; k >= 0; --k)
            *--begin = k < nd ? digits[k] : '0';
        if (keep < nd && digits[keep] >= '5') {
            char* q = end - 1;
            for (; q >= begin && *q == '9'; --q)
                *q = '0';
            if (q < begin)
                *--begin = '1';
            else
                ++*q;
        }
    }
    while (begin < end - 1 && *begin == '0')
        ++begin;
    const bool zero = begin == end - 1 && *begin == '0';
    while (end - begin <= decimals)
        *--begin = '0';
    std::string text;
    text.reserve(static_cast<std::size_t>(end - begin) + 2);
    if (negative && !zero)
        text += '-';
    text.append(begin, static_cast<std::size_t>(end - begin - decimals));
    if (decimals > 0) {
        text += '.';
        text.append(end - decimals, static_cast<std::size_t>(decimals));
    }
    return text;
}

} // namespace

std::string formatFixed(double value, int decimals) {
    return formatFixedWith(value, decimals, false);
}

std::string formatFixedExactly(double value, int decimals) {
    return formatFixedWith(value, decimals, true);
}

double parseCDecimal(const char* text, bool& overflow) {
    // std::from_chars reads as the "C" locale does, whatever the process's
    // locale; out of range it says so without a value, so the magnitude is
    // taken from the text: the decimal exponent of its first nonzero digit.
    overflow = false;
    const char* end = text;
    while (*end != '\0')
        ++end;
    const char* start = text;
    const bool negative = *start == '-';
    if (*start == '+' || *start == '-')
        ++start; // from_chars takes no "+"
    double value = 0;
    const auto [ptr, ec] = std::from_chars(start, end, value, std::chars_format::general);
    if (ec == std::errc())
        return negative ? -value : value;
    if (ec != std::errc::result_out_of_range)
        return 0;
    long digitsBeforePoint = 0; // of the mantissa, from its first nonzero digit
    bool seenNonzero = false;
    bool afterPoint = false;
    long leadingZerosAfterPoint = 0;
    const char* p = start;
    for (; p < ptr && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        if (*p != '0')
            seenNonzero = true;
        if (!afterPoint && seenNonzero)
            ++digitsBeforePoint;
        if (afterPoint && !seenNonzero)
            ++leadingZerosAfterPoint;
    }
    long exponent = 0;
    if (p < ptr) {
        long parsed = 0;
        const char* e = p + 1;
        if (*e == '+')
            ++e;
        std::from_chars(e, ptr, parsed);
        exponent = parsed;
    }
    const long magnitude =
        digitsBeforePoint > 0 ? digitsBeforePoint + exponent : exponent - leadingZerosAfterPoint;
    if (magnitude > 0) {
        overflow = true;
        value = std::numeric_limits<double>::infinity();
    } else {
        value = 0;
    }
    return negative ? -value : value;
}

} // namespace brumalo::model
