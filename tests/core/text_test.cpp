#include "model/text.h"

#include <gtest/gtest.h>
#include <iconv.h>

using namespace brumalo::model;

namespace {

// glibc's own Windows-1251 converter, to hold our table against.
std::string iconvFromCp1251(unsigned char byte, bool& ok) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    ok = iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    return std::string(out, static_cast<std::size_t>(outp - out));
}

} // namespace

TEST(Cp1251, EveryByteDecodesAsGlibcDoesAndRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
        bool ok = false;
        const std::string expected = iconvFromCp1251(static_cast<unsigned char>(b), ok);
        if (b == 0x98) // unassigned in the code page; kept as U+0098
            continue;
        ASSERT_TRUE(ok) << "byte " << b;
        EXPECT_EQ(fromCp1251(std::string(1, static_cast<char>(b))), expected) << "byte " << b;
    }
    EXPECT_EQ(toCp1251(fromCp1251(all)), all);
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
