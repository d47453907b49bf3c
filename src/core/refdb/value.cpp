/*
 * Converts stored values to text, doubles and 32-bit integers, checking the stored type first.
 * Every failure throws a DataError, through fail, whose message names the column.
 */
#include "refdb/value.h"

#include "model/errors.h"
#include "model/number_text.h"

#include <charconv>
#include <cmath>

namespace brumalo::refdb {

namespace {

[[noreturn]] void fail(const char* column, const std::string& what) {
    throw DataError(std::string("Столбец «") + column + "»: " + what + ".");
}

// A text that is a number and nothing else (blanks around it allowed).
bool parseWholeText(const std::string& text, double& out) {
    // Only spaces and tabs are trimmed, and an empty or all-blank text is not a number. A leading
    // '+' is stepped over because from_chars does not accept one. The whole rest must be consumed,
    // so " +2.5 " gives 2.5 and "2.5x" fails. Infinities and NaN that from_chars reads are refused
    // by isfinite.
    std::size_t b = text.find_first_not_of(" \t");
    std::size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos)
        return false;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    if (*first == '+')
        ++first;
    const auto res = std::from_chars(first, last, out);
    return res.ec == std::errc() && res.ptr == last && std::isfinite(out);
}

} // namespace

std::string toText(const Value& v, const char* column) {
    switch (v.type) {
    case Value::Type::Text:
        return v.text;
    case Value::Type::Integer:
        return std::to_string(v.integer);
    case Value::Type::Real:
        return model::formatFixed(v.real, 3);
    case Value::Type::Null:
        fail(column, "нет значения");
    case Value::Type::Blob:
        fail(column, "значение не является текстом");
    }
    // Reached only for a type value outside the enum.
    fail(column, "неизвестный тип значения");
}

double toDouble(const Value& v, const char* column) {
    switch (v.type) {
    case Value::Type::Integer:
        return static_cast<double>(v.integer);
    case Value::Type::Real:
        if (!std::isfinite(v.real))
            fail(column, "значение не является конечным числом");
        return v.real;
    case Value::Type::Text: {
        double d = 0;
        if (!parseWholeText(v.text, d))
            fail(column, "значение «" + v.text + "» не является числом");
        return d;
    }
    case Value::Type::Null:
        fail(column, "нет значения");
    case Value::Type::Blob:
        fail(column, "значение не является числом");
    }
    fail(column, "неизвестный тип значения");
}

std::int32_t toInt32(const Value& v, const char* column) {
    if (v.type == Value::Type::Integer) {
        if (v.integer < INT32_MIN || v.integer > INT32_MAX)
            fail(column, "число слишком велико");
        return static_cast<std::int32_t>(v.integer);
    }
    try {
        return model::roundHalfEven32(toDouble(v, column));
    } catch (const OverflowError&) {
        fail(column, "число слишком велико");
    }
}

// A number stored as text gives nothing here, so sameRow compares it as text.
std::optional<double> numberOf(const Value& v) {
    if (v.type == Value::Type::Integer)
        return static_cast<double>(v.integer);
    if (v.type == Value::Type::Real)
        return v.real;
    return std::nullopt;
}

} // namespace brumalo::refdb
