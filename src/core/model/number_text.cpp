#include "model/number_text.h"

#include "model/errors.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace brumalo::model {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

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
    // Gather the number's characters into a plain form that strtod reads.
    std::string plain;
    std::size_t pos = 0;
    auto skipBlanks = [&] {
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
    };
    auto digits = [&](bool& any) {
        for (skipBlanks(); pos < text.size() && isDigit(text[pos]); skipBlanks()) {
            plain += text[pos++];
            any = true;
        }
    };
    skipBlanks();
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        plain += text[pos++];
    bool mantissa = false;
    digits(mantissa);
    if (pos < text.size() && text[pos] == '.') {
        plain += text[pos++];
        digits(mantissa);
    }
    if (!mantissa)
        return 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E' || text[pos] == 'd' ||
                              text[pos] == 'D')) {
        ++pos;
        std::string exponent = "e";
        skipBlanks();
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            exponent += text[pos++];
        const std::size_t before = plain.size();
        bool anyDigit = false;
        plain += exponent;
        digits(anyDigit);
        if (!anyDigit) // "2e" reads 2
            plain.resize(before);
    }
    bool overflow = false;
    const double v = strtodC(plain.c_str(), overflow);
    if (overflow)
        throw OverflowError("Переполнение: число «" + std::string(text) +
                            "» слишком велико.");
    return v;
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
    // 15 significant digits: d.dddddddddddddde±x
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const bool negative = sci.front() == '-';
    const std::string_view body = negative ? sci.substr(1) : sci;
    const auto ePos = body.find('e');
    std::string digits;
    for (const char c : body.substr(0, ePos))
        if (isDigit(c))
            digits += c;
    const int exponent = std::atoi(std::string(body.substr(ePos + 1)).c_str());

    // Keep the digits down to the last decimal place, rounding half away from
    // zero on the next one; `kept` then counts units of 10^-decimals.
    const int keep = exponent + 1 + decimals;
    std::string kept;
    if (keep <= 0) {
        kept = (keep == 0 && digits[0] >= '5') ? "1" : "0";
    } else if (keep >= static_cast<int>(digits.size())) {
        kept = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
    } else {
        kept = digits.substr(0, static_cast<std::size_t>(keep));
        if (digits[static_cast<std::size_t>(keep)] >= '5') {
            int k = static_cast<int>(kept.size()) - 1;
            for (; k >= 0 && kept[static_cast<std::size_t>(k)] == '9'; --k)
                kept[static_cast<std::size_t>(k)] = '0';
            if (k < 0)
                kept.insert(kept.begin(), '1');
            else
                ++kept[static_cast<std::size_t>(k)];
        }
    }
    // Drop leading zeros, then make room for "0." before the decimals.
    const auto first = kept.find_first_not_of('0');
    kept = first == std::string::npos ? "0" : kept.substr(first);
    const bool zero = kept == "0";
    if (kept.size() <= static_cast<std::size_t>(decimals))
        kept.insert(0, static_cast<std::size_t>(decimals) + 1 - kept.size(), '0');
    if (decimals > 0)
        kept.insert(kept.size() - static_cast<std::size_t>(decimals), ".");
    return (negative && !zero) ? "-" + kept : kept;
}

} // namespace brumalo::model
