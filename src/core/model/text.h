#pragma once
// Text helpers of the project model. In memory all text is UTF-8; the project
// file and the reference data speak single-byte Windows-1251 (Cyrillic).
// Field widths count characters, not bytes.

#include <cstddef>
#include <optional>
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

// The text without the blanks (spaces, tabs, line ends) around it.
[[nodiscard]] std::string_view trimBlanks(std::string_view text);

// What the project file holds in place of a character Windows-1251 cannot hold.
inline constexpr char kCp1251Substitute = '?';

// UTF-8 to Windows-1251, one byte per character; a character the code page
// cannot hold (and an invalid UTF-8 byte) becomes kCp1251Substitute.
[[nodiscard]] std::string toCp1251(std::string_view utf8);

// The characters of a UTF-8 text that Windows-1251 cannot hold, each once,
// in the order they first appear (an invalid byte as U+FFFD): what toCp1251
// replaces, told to the user before the text is saved.
[[nodiscard]] std::u32string outsideCp1251(std::string_view utf8);

// The text up to its first NUL character: a file cut short reads its missing
// bytes as NULs, which are never shown.
[[nodiscard]] std::string_view untilNul(std::string_view text);

// Code points as UTF-8.
[[nodiscard]] std::string toUtf8(std::u32string_view text);

// Windows-1251 to UTF-8. Every byte maps to a character (the one unassigned
// byte 0x98 to U+0098), so reading and writing back keeps the bytes.
[[nodiscard]] std::string fromCp1251(std::string_view bytes);
// The same into `out`, reusing the memory it holds.
void assignFromCp1251(std::string& out, std::string_view bytes);

// A text as one field of a line of the program's own text files (the
// summary file, a recovery copy's header): a backslash, a tab, a line feed
// and a carriage return are written as a backslash followed by "\", "t",
// "n" or "r". Back: the text, or none for a backslash followed by anything
// else or by nothing.
[[nodiscard]] std::string escapeField(std::string_view text);
[[nodiscard]] std::optional<std::string> unescapeField(std::string_view field);

} // namespace brumalo::model
