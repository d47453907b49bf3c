#include "model/text.h"

#include "test_system.h"

#include <gtest/gtest.h>

using namespace brumalo::model;

TEST(Cp1251, EveryByteDecodesAsTheSystemDoesAndRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
        if (b == 0x98) // unassigned in the code page; kept as U+0098
            continue;
        const std::optional<std::string> expected =
            brumalo::test::systemFromCp1251(static_cast<unsigned char>(b));
        ASSERT_TRUE(expected) << "byte " << b;
        EXPECT_EQ(fromCp1251(std::string(1, static_cast<char>(b))), *expected) << "byte " << b;
    }
    EXPECT_EQ(toCp1251(fromCp1251(all)), all);
}

TEST(Cp1251, ALetterAtEveryPlaceOfAnAsciiRun) {
    // ASCII runs are passed over several bytes at a time: a letter at any
    // offset of a run, and a run of any length after it, decodes alike.
    for (std::size_t before = 0; before <= 17; ++before)
        for (std::size_t after = 0; after <= 9; ++after)
            EXPECT_EQ(fromCp1251(std::string(before, 'a') + "\xC6" + std::string(after, ' ')),
                      std::string(before, 'a') + "Ж" + std::string(after, ' '))
                << before << " before, " << after << " after";
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(toCp1251("Ёж €5"), "\xA8\xE6 \x88"
                                 "5");
    EXPECT_EQ(toCp1251("漢ä"), "??");
    EXPECT_EQ(toCp1251("a\xFF"
                       "b"),
              "a?b"); // an invalid UTF-8 byte
}

TEST(FixedWidth, PadsAndCutsByCharacters) {
    EXPECT_EQ(fixedWidth("(нет)", 20), "(нет)" + std::string(15, ' '));
    EXPECT_EQ(fixedWidth("Минеральная вата плотная", 20), "Минеральная вата пло");
    EXPECT_EQ(charCount(fixedWidth("", 255)), 255u);
    EXPECT_EQ(trimRight("Юг   "), "Юг");
    EXPECT_EQ(trimRight("   "), "");
}

// What the notes tell the user before saving: the characters the file will
// hold as '?', each once, in the order typed.
TEST(Cp1251, TellsWhichCharactersTheCodePageCannotHold) {
    const struct {
        const char* text;
        std::u32string outside;
    } cases[] = {
        {"Офис 3×4 м, t ≤ 24 °C", U"×≤"},
        {"Ёё №5 «кавычки» — €", U""}, // all in the code page
        {"😀 и 😀 и ×", U"😀×"},
        {"", U""},
        {"a\xFF"
         "b",
         U"\uFFFD"}, // an invalid UTF-8 byte
        {"ä漢", U"ä漢"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outsideCp1251(c.text), c.outside) << c.text;
        // Exactly these come back from the file as the substitute.
        const std::string back = fromCp1251(toCp1251(c.text));
        EXPECT_EQ(std::string(c.text) == back, c.outside.empty()) << c.text;
    }
    EXPECT_EQ(kCp1251Substitute, '?');
    EXPECT_EQ(toUtf8(U"×≤😀"), "×≤😀");
}

TEST(UntilNul, TextsEndAtTheFirstNul) {
    EXPECT_EQ(untilNul(std::string_view("Офис\0\0мусор", 19)), "Офис");
    EXPECT_EQ(untilNul(std::string(5, '\0')), "");
    EXPECT_EQ(untilNul("без нулей"), "без нулей");
}
