/*
 * Converts text between UTF-8, code points and Windows-1251, and escapes fields of the program's
 * text lines. nextChar is the one UTF-8 decoder every reader here uses, so each function treats a
 * bad byte alike, as one U+FFFD for that byte; appendUtf8 is its inverse. kHighHalf serves both
 * directions: cp1251Byte searches it to write, and assignFromCp1251 builds a 256-entry UTF-8 table
 * from it once to read. escapeField and unescapeField are a separate pair that undo each other.
 */
#include "model/text.h"

#include <optional>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace brumalo::model {

namespace {

// Unicode code points of the Windows-1251 bytes 0x80..0xFF. 0x98 is unassigned
// in the code page; it is kept as the control character U+0098 so that any byte
// of a file survives a read and a write.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

constexpr char32_t kInvalid = 0xFFFD;

// Decodes one character at `pos` and advances it; an invalid sequence yields
// U+FFFD and consumes one byte.
char32_t nextChar(std::string_view s, std::size_t& pos) {
    // Callers guarantee pos < s.size(). A byte below 0x80 is a whole character.
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    // The lead byte gives the length and its payload bits: 110xxxxx keeps five, 1110xxxx four,
    // 11110xxx three.
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return kInvalid;
    }
    // A sequence cut short by the end of the text.
    if (pos + len > s.size()) {
        ++pos;
        return kInvalid;
    }
    // Each continuation byte must be 10xxxxxx and adds six bits. For example D0 94 gives 0x10,
    // then (0x10 << 6) | 0x14 = U+0414.
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[pos + k]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kInvalid;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), values past
    // U+10FFFF and surrogates. Because only one byte is consumed, the following bytes are decoded
    // afresh.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kInvalid;
    }
    pos += len;
    return cp;
}

// One to four bytes, chosen by the code point's size; the lead byte carries the length marker.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The byte of a character in Windows-1251; 0 when the code page has none
// (NUL itself is U+0000, handled by the caller).
unsigned char cp1251Byte(char32_t cp) {
    // The 64 letters А..я lie in one block, C0..FF. For example U+0414 gives 0xC0 + 4 = 0xC4.
    // Other characters are searched for in kHighHalf.
    if (cp < 0x80)
        return static_cast<unsigned char>(cp);
    if (cp >= 0x0410 && cp <= 0x044F) // the Cyrillic alphabet proper
        return static_cast<unsigned char>(0xC0 + (cp - 0x0410));
    for (std::size_t k = 0; k < kHighHalf.size(); ++k)
        if (kHighHalf[k] == cp)
            return static_cast<unsigned char>(0x80 + k);
    // 0 also comes back for U+0000, which is why inCp1251 treats 0 apart.
    return 0;
}

bool inCp1251(char32_t cp) {
    // NUL is in the code page even though its byte is 0.
    return cp == 0 || cp1251Byte(cp) != 0;
}

char encodeChar(char32_t cp) {
    return inCp1251(cp) ? static_cast<char>(cp1251Byte(cp)) : kCp1251Substitute;
}

} // namespace

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();)
        out += nextChar(utf8, pos);
    return out;
}

std::string toUpper(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c = nextChar(utf8, pos);
        // а..я sit 0x20 above А..Я, as a..z do above A..Z. ѐ..џ sit 0x50 above Ѐ..Џ, so ё (U+0451)
        // becomes Ё (U+0401). An invalid byte comes out as U+FFFD's three bytes.
        if ((c >= U'a' && c <= U'z') || (c >= 0x0430 && c <= 0x044F)) // a..z, а..я
            c -= 0x20;
        else if (c >= 0x0450 && c <= 0x045F) // ѐ..џ, ё among them
            c -= 0x50;
        else if (c == 0x0491) // ґ
            c = 0x0490;
        appendUtf8(out, c);
    }
    return out;
}

std::size_t charCount(std::string_view utf8) {
    std::size_t n = 0;
    // Each nextChar call consumes at least one byte, so the loop ends and counts each character
    // once.
    for (std::size_t pos = 0; pos < utf8.size(); ++n)
        nextChar(utf8, pos);
    return n;
}

std::string fixedWidth(std::string_view utf8, std::size_t width) {
    std::size_t pos = 0;
    std::size_t n = 0;
    while (pos < utf8.size() && n < width) {
        nextChar(utf8, pos);
        ++n;
    }
    // The kept part is the original bytes, invalid ones included. For example "Дом" at width 5
    // keeps its six bytes and adds two spaces.
    std::string out(utf8.substr(0, pos));
    out.append(width - n, ' ');
    return out;
}

std::string_view trimRight(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    // A text of spaces only gives an empty view.
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view trimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string toCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();)
        out += encodeChar(nextChar(utf8, pos));
    return out;
}

std::u32string outsideCp1251(std::string_view utf8) {
    std::u32string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = nextChar(utf8, pos);
        // Each unheld character is appended only the first time it appears; U+0000 counts as held.
        if (!inCp1251(c) && out.find(c) == std::u32string::npos)
            out += c;
    }
    return out;
}

std::string_view untilNul(std::string_view text) {
    // Without a NUL, find gives npos and the whole text is kept.
    return text.substr(0, text.find('\0'));
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text)
        appendUtf8(out, c);
    return out;
}

void assignFromCp1251(std::string& out, std::string_view bytes) {
    // The UTF-8 form of every byte, made once: a project file holds some
    // nine hundred characters of text, read on every load.
    struct Utf8 {
        // Three bytes, the longest UTF-8 form any entry of the table takes.
        char bytes[3];
        unsigned char size;
    };
    static const std::array<Utf8, 256> kTable = [] {
        std::array<Utf8, 256> t{};
        for (int b = 0; b < 256; ++b) {
            std::string s;
            // A byte below 0x80 maps to itself; a higher one maps through kHighHalf.
            appendUtf8(s, b < 0x80 ? char32_t(b) : char32_t{kHighHalf[std::size_t(b) - 0x80]});
            std::copy(s.begin(), s.end(), t[std::size_t(b)].bytes);
            t[std::size_t(b)].size = static_cast<unsigned char>(s.size());
        }
        return t;
    }();
    // The exact length first, so that a text that fits the memory `out`
    // already holds (a field's padded text) takes no new memory.
    // The first half of the code page is ASCII, as in UTF-8: runs of it
    // (digits, spaces, padding) are passed over eight bytes at a time and
    // copied whole.
    const auto high = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    // Returns the first byte at or above 0x80, or `end`. It skips whole eight-byte words whose
    // bytes all lack the top bit, then finishes byte by byte.
    const char* const end = bytes.data() + bytes.size();
    const auto asciiRunEnd = [end, high](const char* s) {
        for (std::uint64_t eight = 0; end - s >= 8; s += 8) {
            std::memcpy(&eight, s, 8);
            // The mask tests the top bit of each of the eight bytes at once.
            if ((eight & 0x8080808080808080u) != 0)
                break;
        }
        return std::find_if(s, end, high);
    };
    // One byte per input byte, plus each high byte's extra UTF-8 bytes. For example C4 EE EC
    // ("Дом") gives 3 + 3 × 1 = 6.
    std::size_t length = bytes.size();
    // `s + 1` steps past the high byte just counted to look for the next one.
    for (const char* s = asciiRunEnd(bytes.data()); s != end; s = asciiRunEnd(s + 1))
        length += kTable[static_cast<unsigned char>(*s)].size - 1u;
    // The exact size, so the fill below writes every byte of `out` and no more.
    out.resize(length);
    char* p = out.data();
    const char* s = bytes.data();
    // Alternates between copying a run of ASCII whole and converting the run of high bytes after
    // it.
    while (s != end) {
        const char* const run = asciiRunEnd(s);
        p = std::copy(s, run, p);
        for (s = run; s != end && high(*s); ++s) {
            const Utf8& u = kTable[static_cast<unsigned char>(*s)];
            p = std::copy(u.bytes, u.bytes + u.size, p);
        }
    }
}

std::string fromCp1251(std::string_view bytes) {
    std::string out;
    assignFromCp1251(out, bytes);
    return out;
}

// The backslash is escaped as well, so unescapeField can tell an escape from a literal backslash.
// For example "a<TAB>b" becomes "a\tb".
std::string escapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Inverts escapeField exactly: unescapeField(escapeField(x)) is x. A backslash followed by any
// other character gives none.
std::optional<std::string> unescapeField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t k = 0; k < field.size(); ++k) {
        if (field[k] != '\\') {
            out += field[k];
            continue;
        }
        // Steps to the character after the backslash; a backslash that ends the field gives none.
        if (++k == field.size())
            return std::nullopt;
        switch (field[k]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

} // namespace brumalo::model
