#include "model/number_text.h"

#include "model/errors.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace brumalo::model {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// strtod in the "C" locale, whatever locale the program runs in.
double strtodC(const char* text, bool& overflow) {
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", nullptr);
    errno = 0;
    const double v = ::strtod_l(text, nullptr, cLocale);
    overflow = errno == ERANGE && std::isinf(v);
    return v;
}

} // namespace

double readLeadingNumber(std::string_view text) {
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
    if (pos < text.size() && text[pos] == '.') {
        plain[n++] = text[pos++];
        mantissa = digits() || mantissa;
    }
    if (!mantissa)
        return 0;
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
    double v = 0;
    const auto res = std::from_chars(plain, plain + n, v);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: strtod tells which.
        plain[n] = '\0';
        bool overflow = false;
        v = strtodC(plain, overflow);
        if (overflow)
            throw OverflowError("Переполнение: число «" + std::string(text) + "» слишком велико.");
    }
    return negative ? -v : v;
}

std::int32_t roundHalfEven32(double value) {
    const double r = std::nearbyint(value); // the default mode rounds halves to even
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw OverflowError("Переполнение: число не помещается в 32-битное целое.");
    return static_cast<std::int32_t>(r);
}

std::string formatFixed(double value, int decimals) {
    if (!std::isfinite(value))
        throw CalcError("Результат вычисления не является конечным числом.");
    if (decimals < 0)
        decimals = 0;
    // 15 significant digits: [-]d.dddddddddddddde±x
    char sci[48];
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific, 14);
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[15]{};
    int nd = 0;
    for (; *p != 'e'; ++p)
        if (isDigit(*p))
            digits[nd++] = *p;
    ++p; // past 'e'
    const bool expNegative = *p == '-';
    ++p; // the exponent's sign is always written
    int exponent = 0;
    for (; p < res.ptr; ++p)
        exponent = exponent * 10 + (*p - '0');
    if (expNegative)
        exponent = -exponent;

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

} // namespace brumalo::model
