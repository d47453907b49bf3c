#pragma once
// Text helpers of the project model. In memory all text is UTF-8; the project
// file and the reference data speak single-byte Windows-1251 (Cyrillic).
// Field widths count characters, not bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace brumalo::model {

// The code points of a UTF-8 text; an invalid byte decodes as U+FFFD.
[[nodiscard]] std::u32string decodeUtf8(std::string_view utf8);

// Capital letters for the Latin and Cyrillic alphabets; other characters kept.
[[nodiscard]] std::string toUpper(std::string_view utf8);

// Number of characters (code points) of a UTF-8 text; an invalid byte counts as one.
[[nodiscard]] std::size_t charCount(std::string_view utf8);

// The text cut or padded with spaces on the right to exactly `width` characters.
[[nodiscard]] std::string fixedWidth(std::string_view utf8, std::size_t width);

// The text without its trailing spaces (only the space character, as names are compared).
[[nodiscard]] std::string_view trimRight(std::string_view text);

// UTF-8 to Windows-1251, one byte per character; a character the code page
// cannot hold (and an invalid UTF-8 byte) becomes '?'.
[[nodiscard]] std::string toCp1251(std::string_view utf8);

// Windows-1251 to UTF-8. Every byte maps to a character (the one unassigned
// byte 0x98 to U+0098), so reading and writing back keeps the bytes.
[[nodiscard]] std::string fromCp1251(std::string_view bytes);

} // namespace brumalo::model
