#pragma once
// Arithmetic that must end a calculation with an error rather than go on with
// a wrong or undefined value. Integer steps of the method are 32-bit and
// overflow-checked (signed overflow never happens); divisions, logarithms and
// results that must be finite are checked explicitly. `what` names the step
// for the message.

#include "model/errors.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace brumalo::calc {

[[noreturn]] inline void failOverflow(const char* what) {
    throw CalcError(std::string("Ошибка расчёта: переполнение (") + what + ").");
}

[[nodiscard]] inline std::int32_t sub32(std::int32_t a, std::int32_t b, const char* what) {
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r))
        failOverflow(what);
    return r;
}

[[nodiscard]] inline std::int32_t mul32(std::int32_t a, std::int32_t b, const char* what) {
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r))
        failOverflow(what);
    return r;
}

[[nodiscard]] inline std::int32_t abs32(std::int32_t a, const char* what) {
    if (a == INT32_MIN)
        failOverflow(what);
    return a < 0 ? -a : a;
}

[[nodiscard]] inline double divide(double a, double b, const char* what) {
    if (b == 0)
        throw CalcError(std::string("Ошибка расчёта: деление на ноль (") + what + ").");
    return a / b;
}

[[nodiscard]] inline double logOf(double x, const char* what) {
    if (!(x > 0))
        throw CalcError(std::string("Ошибка расчёта: логарифм неположительного числа (") + what +
                        ").");
    return std::log(x);
}

[[nodiscard]] inline double finite(double x, const char* what) {
    if (!std::isfinite(x))
        throw CalcError(std::string("Ошибка расчёта: результат не является конечным числом (") +
                        what + ").");
    return x;
}

} // namespace brumalo::calc
