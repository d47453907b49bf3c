/*
 * Text helpers for command output. Column padding counts characters through model::charCount, not
 * bytes, and JSON strings are escaped into an existing buffer.
 */
#include "output.h"

#include "model/text.h"

namespace brumalo::cli {

std::string pad(std::string_view text, std::size_t width, bool right) {
    const std::size_t n = model::charCount(text);
    // Text already at or beyond `width` is returned unchanged. For example, "ab" with width 5 and
    // right alignment gives "   ab".
    const std::string fill(n < width ? width - n : 0, ' ');
    return right ? fill + std::string(text) : std::string(text) + fill;
}

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Runs of characters that need no escape are copied whole.
    std::size_t from = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        // Bytes from 0x20 up, other than quote and backslash, pass through unchanged, so UTF-8
        // sequences (bytes 0x80 and above as unsigned) are copied as they are.
        if (static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text, from, k - from);
        from = k + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        }
    }
    out.append(text, from, text.size() - from);
    out += '"';
}

} // namespace brumalo::cli
