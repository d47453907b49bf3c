#include "model/field_entry.h"

#include <gtest/gtest.h>

using namespace brumalo::model;

// Leaving a number field: what it then shows and what the status bar says,
// in either unit system, for whole numbers, fractions (with either decimal
// mark, as typed) and values outside the range.
TEST(FieldEntry, LeavingAFieldShowsTheKeptValueAndSaysWhatChanged) {
    const struct {
        const FieldDef& def;
        const char* typed;
        std::int16_t units;
        const char* text;
        const char* note;
    } cases[] = {
        // Kept as typed: nothing said.
        {fields::RoomTemp, "24", kInternational, "24 °C", ""},
        {fields::RoomTemp, "24,0", kInternational, "24 °C", ""},
        {fields::RoomTemp, "24 °C", kInternational, "24 °C", ""},
        {fields::RoomTemp, "70", kAmerican, "70 °F", ""}, // 21.1 °C, shown as typed
        // A fraction: rounded to the whole number shown, a half away from zero.
        {fields::RoomTemp, "24,5", kInternational, "25 °C",
         "24,5 °C: поле хранит целые, записано 25 °C"},
        {fields::RoomTemp, " 24.5 °C", kInternational, "25 °C",
         "24.5 °C: поле хранит целые, записано 25 °C"},
        {fields::VentRate, "2,5", kInternational, "3 обмен/час",
         "2,5 обмен/час: поле хранит целые, записано 3 обмен/час"},
        {fields::Safety, "3,5", kInternational, "4 %", "3,5 %: поле хранит целые, записано 4 %"},
        {fields::People, "2,4", kInternational, "2", "2,4: поле хранит целые, записано 2"},
        {fields::WallHeight, "2500,5 мм", kInternational, "2501 мм",
         "2500,5 мм: поле хранит целые, записано 2501 мм"},
        {fields::RoomTemp, "70,5", kAmerican, "71 °F",
         "70,5 °F: поле хранит целые, записано 71 °F"},
        {fields::WallHeight, "98,4", kAmerican, "98 in",
         "98,4 in: поле хранит целые, записано 98 in"},
        // Outside the range: the range said, a fraction named as typed.
        {fields::RoomTemp, "45", kInternational, "40 °C",
         "Значение 45 °C вне допустимых пределов (от 0 до 40 °C): записано 40 °C."},
        {fields::RoomTemp, "40,4", kInternational, "40 °C",
         "Значение 40,4 °C вне допустимых пределов (от 0 до 40 °C): записано 40 °C."},
        {fields::People, "-0,5", kInternational, "0",
         "Значение -0,5 вне допустимых пределов (не меньше 0): записано 0."},
        {fields::WallHeight, "", kInternational, "2000 мм",
         "Значение 0 мм вне допустимых пределов (не меньше 2000 мм): записано 2000 мм."},
        {fields::RoomTemp, "120", kAmerican, "104 °F",
         "Значение 120 °F вне допустимых пределов (от 32 до 104 °F): записано 104 °F."},
        {fields::WallHeight, "78,6", kAmerican, "79 in",
         "Значение 78,6 in вне допустимых пределов (не меньше 79 in): записано 79 in."},
    };
    for (const auto& c : cases) {
        const LeftField left = leaveField(c.def, c.typed, c.units);
        EXPECT_EQ(left.text, c.text) << c.def.name << " «" << c.typed << "»";
        EXPECT_EQ(left.note, c.note) << c.def.name << " «" << c.typed << "»";
    }
}

// The extra range another field sets applies after the field's own, and is
// said the same way.
TEST(FieldEntry, TheExtraClampKeepsTheValueAndIsSaid) {
    const auto atLeast4000 = [](double v) { return v < 4000 ? 4000.0 : v; };
    const LeftField raised = leaveField(fields::WallLength, "3000", kInternational, atLeast4000);
    EXPECT_EQ(raised.text, "4000 мм");
    EXPECT_EQ(raised.note,
              "Значение 3000 мм вне допустимых пределов (не меньше 2000 мм): записано 4000 мм.");
    const LeftField kept = leaveField(fields::WallLength, "4500,5", kInternational, atLeast4000);
    EXPECT_EQ(kept.text, "4501 мм");
    EXPECT_EQ(kept.note, "4500,5 мм: поле хранит целые, записано 4501 мм");
}
