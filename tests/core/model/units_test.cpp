/*
 * Checks how stored values become text and how entered text becomes stored values, for each
 * quantity kind under the international and American settings. Display rounds the converted value,
 * and parsing converts back and rounds again. So a round trip can land beside the start: 2000 mm
 * shows as "79 in", but "79 in" is stored as 2007. Parsing also reports text it had to cut, and
 * throws OverflowError when the result does not fit the stored 32-bit integer.
 */
#include "model/errors.h"
#include "model/layer_text.h"
#include "model/units.h"

#include <gtest/gtest.h>

using namespace brumalo;
using namespace brumalo::model;

TEST(Units, ConvertTemperature) {
    // "F" converts Celsius to Fahrenheit and "C" converts back. Any other unit text gives 0.
    EXPECT_DOUBLE_EQ(ConvertTemperature(25, "F"), 77);
    EXPECT_DOUBLE_EQ(ConvertTemperature(77, "C"), 25);
    EXPECT_DOUBLE_EQ(ConvertTemperature(25, "K"), 0);
    EXPECT_DOUBLE_EQ(ConvertTemperature(25, ""), 0);
}

// Lengths are kept in mm: 2000 / 25.4 = 78.74 shows as 79 in. 21 °C is 69.8 °F and shows as 70.
// Power and percentage keep their unit whatever the setting. HeatGain shows one decimal and no
// suffix.
TEST(Units, DisplayOfStoredValues) {
    const struct {
        Kind kind;
        double stored;
        std::int16_t units;
        const char* text;
    } cases[] = {
        {Kind::Length, 2000, kInternational, "2000 мм"},
        {Kind::Length, 2000, kAmerican, "79 in"},
        {Kind::Length, 1000, kAmerican, "39 in"},
        {Kind::Temperature, 25, kInternational, "25 °C"},
        {Kind::Temperature, 25, kAmerican, "77 °F"},
        {Kind::Temperature, 21, kAmerican, "70 °F"},
        {Kind::AirFlow, 20, kInternational, "20 куб.м/ч"},
        {Kind::AirFlow, 20, kAmerican, "12 cu.ft/min"},
        {Kind::HeatFlow, 3600, kInternational, "3600 кДж/ч"},
        {Kind::HeatFlow, 3600, kAmerican, "3413 BTU/h"},
        {Kind::Power, 500, kAmerican, "500 Вт"},
        {Kind::Percentage, 50, kAmerican, "50 %"},
        {Kind::AirChangeRate, 2, kInternational, "2 обмен/час"},
        {Kind::Count, 1, kAmerican, "1"},
        {Kind::HeatGain, 5000, kInternational, "5000.0"},
        {Kind::HeatGain, 5000, kAmerican, "17064.8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayText(c.kind, c.stored, c.units), c.text) << c.text;
    EXPECT_EQ(formatValue(Kind::Transmittance, 0.01, kAmerican), "0.002");
    EXPECT_EQ(formatValue(Kind::Conductivity, 0.041, kInternational), "0.041");
    EXPECT_EQ(suffixOf(Kind::Transmittance, kAmerican), " BTU/(h ·sq.ft ·°F)");
    EXPECT_EQ(suffixOf(Kind::Conductivity, kInternational), " Вт/(м ·°C)");
    EXPECT_EQ(gainsHeading(kAmerican), "Теплоприток (BTU/h)");
    EXPECT_EQ(loadsHeading(kInternational), "Тепл. нагрузка (Вт)");
}

// Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Blanks inside a number are
// skipped, as in "1 500". Fahrenheit is stored as Celsius: (70 − 32) × 5/9 = 21.1 is stored as 21.
// Text that is not a number gives 0.
TEST(Units, ParseOfEnteredTexts) {
    const struct {
        Kind kind;
        const char* text;
        std::int16_t units;
        std::int32_t stored;
    } cases[] = {
        {Kind::Length, "79 in", kAmerican, 2007},
        {Kind::Length, "39 in", kAmerican, 991},
        {Kind::Length, "12.5", kInternational, 12},
        {Kind::Length, "13.5", kInternational, 14},
        {Kind::Length, "1 500 мм", kInternational, 1500},
        {Kind::AirFlow, "12 cu.ft/min", kAmerican, 20},
        {Kind::Temperature, "70", kAmerican, 21},
        {Kind::Temperature, "120", kAmerican, 49},
        {Kind::Temperature, "25 °C", kInternational, 25},
        {Kind::Percentage, "2.5", kInternational, 2},
        {Kind::Percentage, "abc", kAmerican, 0},
        {Kind::HeatFlow, "3413", kAmerican, 3600},
        {Kind::Power, "500", kAmerican, 500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseText(c.kind, c.text, c.units), c.stored) << c.text;
    // The first text is beyond the 32-bit range as it stands. The second is 99999999 × 25.4 ≈
    // 2.54e9 mm after conversion, which is past 2147483647.
    EXPECT_THROW((void)parseText(Kind::Count, "99999999999", kInternational), OverflowError);
    EXPECT_THROW((void)parseText(Kind::Length, "99999999", kAmerican), OverflowError);
}

// A field says so when its text was cut: anything but blanks and its own
// unit (or the start of it) after the number.
TEST(Units, ParseEntryTellsWhetherTheTextWasCut) {
    // A comma is read as the decimal point. An empty text or a lone "-" gives 0 and is not counted
    // as cut. A unit other than the one shown counts as cut, even where the number is right, as
    // with "79 мм" under American units. In every case parseText stores the same value as
    // parseEntry.
    const struct {
        Kind kind;
        const char* text;
        std::int16_t units;
        std::int32_t stored;
        bool cut;
    } cases[] = {
        {Kind::Length, "24,5", kInternational, 24, false},
        {Kind::Length, "25,5 мм", kInternational, 26, false},
        {Kind::Length, "2000 м", kInternational, 2000, false}, // the unit being erased
        {Kind::Length, "24abc", kInternational, 24, true},
        {Kind::Length, "abc", kInternational, 0, true},
        {Kind::Length, "", kInternational, 0, false},
        {Kind::Length, "-", kInternational, 0, false},
        {Kind::Length, "79 in", kAmerican, 2007, false},
        {Kind::Length, "79 мм", kAmerican, 2007, true}, // not the unit shown
        {Kind::Temperature, "25 °C", kInternational, 25, false},
        {Kind::Temperature, "70 °F", kInternational, 70, true},
        {Kind::Count, "3 шт", kInternational, 3, true},
        {Kind::Count, " 3 ", kInternational, 3, false},
        {Kind::Percentage, "0,5", kInternational, 0, false},
        {Kind::Percentage, "1,5", kInternational, 2, false},
    };
    for (const auto& c : cases) {
        const ParsedEntry e = parseEntry(c.kind, c.text, c.units);
        EXPECT_EQ(e.stored, c.stored) << c.text;
        EXPECT_EQ(e.cut, c.cut) << c.text;
        EXPECT_EQ(parseText(c.kind, c.text, c.units), c.stored) << c.text;
    }
}

// American thickness keeps one decimal so close sizes stay apart: 30 mm is 1.18 in and shows as
// "1.2 in". A thickness of zero or less gives an empty text.
TEST(Units, LayerThicknessBesideTheCount) {
    const struct {
        std::int32_t mm;
        std::int16_t units;
        const char* text;
    } cases[] = {
        {50, kInternational, "× 50 мм"},
        {50, kAmerican, "× 2.0 in"},
        {30, kAmerican, "× 1.2 in"}, // not "1 in", as 20 mm would show too
        {20, kAmerican, "× 0.8 in"},
        {0, kInternational, ""}, // "(нет)"
        {0, kAmerican, ""},
        {-5, kInternational, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layerThicknessText(c.mm, c.units), c.text) << c.mm << " " << c.units;
}
