#pragma once
// A value read from a reference table, and its conversions to what the
// program keeps. SQLite keeps any type in any column, so a conversion checks
// what it gets: a missing value or a text that is not a number fails the
// conversion (and with it the loading of the table).

#include <cstdint>
#include <optional>
#include <string>

namespace brumalo::refdb {

struct Value {
    enum class Type { Null, Integer, Real, Text, Blob };
    Type type = Type::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
};

// Throw DataError with a description naming `column`.
[[nodiscard]] std::string toText(const Value& v, const char* column);
[[nodiscard]] double toDouble(const Value& v, const char* column);
// Nearest whole number, halves to the even neighbour, into 32 bits.
[[nodiscard]] std::int32_t toInt32(const Value& v, const char* column);
// A stored number (INTEGER or REAL) as it is, or nothing for a value of
// another type; never throws.
[[nodiscard]] std::optional<double> numberOf(const Value& v);

} // namespace brumalo::refdb
