/*
 * Tests the helpers that turn text into numbers and numbers into text, as the case tables expect
 * them to behave. readLeadingNumber takes the numeric start of a text. readEnteredNumber also
 * accepts a decimal comma and returns the unread rest. roundHalfEven32 rounds to a 32-bit integer,
 * formatFixed shows a fixed number of decimals, and parseCDecimal reads C-locale decimals. Two
 * tests check fast code against slower code over tens of thousands of seeded random inputs, so any
 * failure repeats on the next run. The locale tests switch to a locale with a decimal comma, skip
 * when none is installed, and restore the saved locale at the end.
 */
#include "model/errors.h"
#include "model/number_text.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

using namespace brumalo;
using namespace brumalo::model;

// In this table, blanks, tabs and newlines between digits are dropped, so "1 500 мм" reads 1500
// and "1\t2\n3" reads 123. A comma ends the number ("2,5" reads 2), and so does a second point
// ("1.2.3" reads 1.2). D works like e, so "2D3" reads 2000. An exponent letter with no digits
// after it is ignored ("2e+" reads 2). An underflow such as "1e-400" reads 0 without throwing. A
// leading carriage return is not skipped, so "\r5" reads 0.
TEST(LeadingNumber, ReadsLikeTheEntryFieldsDo) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"2000 мм", 2000},   {"1 500 мм", 1500},
        {"2,5", 2},          {"25 °C", 25},
        {"abc", 0},          {"", 0},
        {"мм", 0},           {"2e3", 2000},
        {"2D3", 2000},       {"1.5d-1", 0.15},
        {"  -12.5x", -12.5}, {"+7", 7},
        {".5", 0.5},         {"1.2.3", 1.2},
        {"2e", 2},           {"2e+", 2},
        {"- 5", -5},         {"1\t2\n3", 123},
        {"1e-400", 0},       {"-", 0},
        {"12.5", 12.5},      {"0x10", 0},
        {"\r5", 0},          {"70 °F", 70},
    };
    // The text is printed in quotes on failure so that leading and trailing blanks are visible.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(readLeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// An entry field reads a decimal comma as the point and tells what it left out.
TEST(EnteredNumber, ReadsTheDecimalCommaAndTellsTheRest) {
    // Here rest is the unread text after the number and any blanks that follow it. That is why "1
    // 500,5 мм" leaves "мм" and "  7  " leaves nothing. Only the first comma counts as the point:
    // "1,2,3" leaves ",3". A comma after a point starts the rest: "1.5,5" leaves ",5".
    const struct {
        const char* text;
        double value;
        const char* rest;
    } cases[] = {
        {"24,5", 24.5, ""},
        {"24.5", 24.5, ""},
        {"-0,5", -0.5, ""},
        {"1,5e2", 150, ""},
        {",5", 0.5, ""},
        {"4 500", 4500, ""},
        {"1 500,5 мм", 1500.5, "мм"},
        {"24abc", 24, "abc"},
        {"abc", 0, "abc"},
        {"", 0, ""},
        {"-", 0, ""},
        {"- ,", 0, ""},
        {"1,2,3", 1.2, ",3"},
        {"1.5,5", 1.5, ",5"},
        {"2e", 2, ""},
        {"  7  ", 7, ""},
        {"25 °C", 25, "°C"},
        {"-x", 0, "-x"},
    };
    for (const auto& c : cases) {
        const EnteredNumber read = readEnteredNumber(c.text);
        EXPECT_DOUBLE_EQ(read.value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(read.rest, c.rest) << '"' << c.text << '"';
    }
    // An underflow reads as zero, but a value beyond the double range throws OverflowError instead
    // of giving infinity.
    EXPECT_THROW((void)readEnteredNumber("1e400"), OverflowError);
}

// Without a comma an entry reads exactly as the leading number always did.
TEST(EnteredNumber, TextsWithoutACommaReadAsBefore) {
    // The fixed seed 7 gives the same 20000 texts on every run.
    std::mt19937 gen(7);
    // The alphabet has no comma, so the two readers must agree on every text. It still covers
    // signs, the point, both exponent letters in both cases, a blank, a tab, and the letter x,
    // which ends a number.
    const std::string alphabet = "0123456789.-+eEdD x\t";
    // Lengths run from 0 to 12, so the empty text is among the inputs.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), length(0, 12);
    for (int k = 0; k < 20000; ++k) {
        std::string text;
        for (std::size_t n = length(gen); n > 0; --n)
            text += alphabet[pick(gen)];
        double before = 0, after = 0;
        bool threwBefore = false, threwAfter = false;
        try {
            before = readLeadingNumber(text);
        } catch (const OverflowError&) {
            threwBefore = true;
        }
        try {
            after = readEnteredNumber(text).value;
        } catch (const OverflowError&) {
            threwAfter = true;
        }
        // Both readers must throw together or not at all. When both throw, before and after both
        // stay 0 and the next check passes.
        ASSERT_EQ(threwBefore, threwAfter) << text;
        // ASSERT_EQ compares the doubles exactly, not within a few units in the last place as
        // EXPECT_DOUBLE_EQ does.
        ASSERT_EQ(before, after) << text;
    }
}

// Overflow is expected from a large exponent, from 400 nines with no exponent (about 10^400,
// beyond the double maximum near 1.8e308), and from a negative value written with the D exponent.
TEST(LeadingNumber, BeyondTheDoubleRangeOverflows) {
    EXPECT_THROW((void)readLeadingNumber("1e400"), OverflowError);
    EXPECT_THROW((void)readLeadingNumber(std::string(400, '9')), OverflowError);
    EXPECT_THROW((void)readLeadingNumber("-2D999"), OverflowError);
}

// Only exact halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Other values go to
// the nearest integer, so 2006.6 gives 2007. -2147483648.5 is a tie whose even neighbour
// -2147483648 fits, so it does not throw; it is written as -2147483647 - 1 because 2147483648 is
// not an int literal.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const struct {
        double value;
        std::int32_t rounded;
    } cases[] = {
        {12.5, 12},
        {13.5, 14},
        {2.5, 2},
        {-2.5, -2},
        {2006.6, 2007},
        {20.388, 20},
        {21.1111, 21},
        {0.5, 0},
        {-0.4, 0},
        {2147483647.4, 2147483647},
        {-2147483648.5, -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven32(c.value), c.rounded) << c.value;
    // 2147483647.5 is a tie whose even neighbour 2147483648 is one above the int32 maximum, so it
    // throws. 2147483647.4 above did not. -2147483649.0 is one below the minimum.
    for (double v : {2147483647.5, -2147483649.0, 99999999999.0, 1e300})
        EXPECT_THROW((void)roundHalfEven32(v), OverflowError) << v;
}

// Halves are judged on the decimal form of the value, not its binary one. 0.15 is stored a little
// below 0.15, yet it shows "0.2". A negative value that rounds to zero shows no sign: -0.04 gives
// "0.0", while -0.05 gives "-0.1". A carry can add a digit, so 999.95 shows "1000.0".
// 0.04999999999999999 rounds at 15 significant digits to 0.0500000000000000 and then shows "0.1".
// 0.049999999999999 stays below the half and shows "0.0". 5000/0.293 is about 17064.846, which
// shows "17064.8".
TEST(FormatFixed, RoundsTheShownDigitsHalfAwayFromZero) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.15, 1, "0.2"},
        {2.5, 0, "3"},
        {2.25, 1, "2.3"},
        {1.0005, 3, "1.001"},
        {-0.04, 1, "0.0"},
        {-0.05, 1, "-0.1"},
        {-2.5, 0, "-3"},
        {-0.4, 0, "0"},
        {-0.0, 0, "0"},
        {0, 1, "0.0"},
        {5000, 1, "5000.0"},
        {5000 / 0.293, 1, "17064.8"},
        {9.96, 1, "10.0"},
        {999.95, 1, "1000.0"},
        {1e20, 0, "100000000000000000000"},
        {0.0005, 3, "0.001"},
        {0.0004, 3, "0.000"},
        {0.01 / 5.68, 3, "0.002"},
        {123456789.125, 3, "123456789.125"},
        {2000 / 25.4, 0, "79"},
        {1000 / 25.4, 0, "39"},
        {0.04999999999999999, 1, "0.1"},
        {0.049999999999999, 1, "0.0"},
        {1e-300, 1, "0.0"},
        {78.74, 0, "79"},
        {2147483647, 0, "2147483647"},
        {-2147483648.0, 0, "-2147483648"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
}

// Infinity and NaN throw CalcError instead of being printed.
TEST(FormatFixed, NeverShowsNonFiniteNumbers) {
    EXPECT_THROW((void)formatFixed(1.0 / 0.0, 1), CalcError);
    EXPECT_THROW((void)formatFixed(std::nan(""), 0), CalcError);
}

TEST(NumberText, IndependentOfTheSystemLocale) {
    // A null name only asks for the current locale. The returned text is copied at once because a
    // later setlocale call may overwrite it.
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    bool switched = false;
    // The names of these locales on POSIX systems, then on Windows.
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "Russian_Russia.1251",
                             "German_Germany.1252"})
        if (std::setlocale(LC_ALL, name)) {
            switched = true;
            break;
        }
    // A failed setlocale leaves the locale unchanged, so skipping here needs no restore.
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // The expected texts use a point even though the active locale writes a comma.
    EXPECT_EQ(formatFixed(2.25, 1), "2.3");
    EXPECT_DOUBLE_EQ(readLeadingNumber("2.5"), 2.5);
    // EXPECT failures do not leave the test early, so this restore is always reached once a locale
    // was switched.
    std::setlocale(LC_ALL, saved.c_str());
}

// The fast digits must be the exact 15-digit rounding for every value: random
// magnitudes, computed values (sums and products that leave 16 or 17 digits),
// and values whose shortest form ends in the 16th digit 5.
TEST(FormatFixed, AgreesWithTheExactDecimalExpansion) {
    std::mt19937_64 gen(42);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> magnitude(-12, 14);
    // Each value is formatted with 0, 1 and 3 decimals. A failed ASSERT inside the lambda returns
    // only from the lambda, so the loop goes on to the next value.
    auto check = [](double v) {
        for (int decimals : {0, 1, 3}) {
            const std::string text = formatFixed(v, decimals);
            // hexfloat prints every bit of the failing double, so it can be rebuilt exactly.
            ASSERT_EQ(text, formatFixedExactly(v, decimals))
                << std::hexfloat << v << " " << decimals;
            // Reading a shown text back gives the correctly rounded number
            // (the largest doubles show a 15-digit form beyond the range).
            if (std::fabs(v) < 1e300) {
                // The read-back must equal strtod bit for bit. strtod follows the current locale,
                // which is "C" at program start and which the locale tests restore.
                ASSERT_EQ(readLeadingNumber(text), std::strtod(text.c_str(), nullptr)) << text;
            }
        }
    };
    for (int k = 0; k < 50000; ++k) {
        // The values are a mantissa in (-1, 1) times 10^-12 to 10^14.
        const double v = mantissa(gen) * std::pow(10.0, magnitude(gen));
        check(v);
        // Scaling and adding gives results whose shortest form needs 16 or 17 digits.
        check(v * 0.293 + 0.1);
        // A 16-digit form with a 5 in its last place, and its neighbours.
        char text[40];
        // %.14e prints 15 significant digits, for example 1.23456789012345e+02.
        std::snprintf(text, sizeof text, "%.14e", v);
        std::string s(text);
        // A 5 is put before the e, giving 1.234567890123455e+02: an exact tie at the 15-digit
        // rounding.
        s.insert(s.find('e'), "5");
        // strtod picks the nearest double, which may lie just above or just below the written tie.
        // The two nextafter checks below cover the doubles on either side.
        const double tie = std::strtod(s.c_str(), nullptr);
        check(tie);
        check(std::nextafter(tie, 0.0));
        check(std::nextafter(tie, 1e300));
    }
    // These cover signed zeros, short ties, a 16-digit tie (999999999999999.5), a subnormal, and
    // the largest double, which skips the read-back check.
    for (double v : {0.0, -0.0, 0.05, 0.15, 2.5, 999999999999999.5, 1e-320, 1.7976931348623157e308})
        check(v);
}

// Numbers the program writes itself (a factor, a displayed figure) read back
// alike under any locale: a Russian one writes "2,5".
TEST(CDecimal, ReadAsTheCLocaleWhateverTheProgramsLocale) {
    // Only LC_NUMERIC is switched here: the category that sets the decimal point for strtod and
    // printf.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    // The names of these locales on POSIX systems, then on Windows.
    for (const char* name :
         {"ru_RU.UTF-8", "de_DE.UTF-8", "Russian_Russia.1251", "German_Germany.1252"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    if (comma == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed (ru_RU.UTF-8, de_DE.UTF-8, "
                        "Russian_Russia.1251, German_Germany.1252)";
    // The locale does reach the C library: its own strtod stops at the point.
    EXPECT_EQ(std::strtod("2.5", nullptr), 2.0) << comma;

    constexpr double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* text;
        double value;
        bool overflow;
    } cases[] = {{"2.5", 2.5, false},
                 {"-0.125e2", -12.5, false},
                 {"1e400", inf, true},
                 {"-1e400", -inf, true},
                 {"1e-400", 0.0, false}, // too small: zero, not an overflow
                 {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min(), false}};
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected answer. This proves parseCDecimal writes
        // it in every case, not only on overflow.
        bool overflow = !c.overflow;
        // An overflow returns an infinity with the input's sign, and the smallest subnormal reads
        // back exactly.
        EXPECT_EQ(model::parseCDecimal(c.text, overflow), c.value) << c.text;
        EXPECT_EQ(overflow, c.overflow) << c.text;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}
