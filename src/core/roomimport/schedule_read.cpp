/*
 * Turns a schedule file's bytes into a Sheet. readSheetFile picks the reader by extension.
 * readCsvSheet drops a UTF-8 byte order mark or, failing validUtf8, converts from Windows-1251; it
 * then picks the separator from the heading line with separatorOf and splits fields and rows in
 * one pass that tracks quoting. Inner blank lines become empty rows, so every later row keeps its
 * place, while trailing blank rows are dropped.
 */
#include "roomimport/schedule_read.h"

#include "model/errors.h"
#include "model/project_file.h"
#include "model/text.h"

#include <algorithm>

namespace brumalo::roomimport {

namespace {

// Whether `bytes` are well-formed UTF-8 (no overlong forms, no surrogates).
bool validUtf8(std::string_view bytes) {
    std::size_t k = 0;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    while (k < bytes.size()) {
        const unsigned char c = at(k);
        std::size_t n = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++k;
            continue;
        }
        // Lead bytes 0xC0 and 0xC1 are left out because they can only start overlong two-byte
        // forms.
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence needs bytes k+1 … k+n. When k + n reaches the end, it is cut short.
        if (k + n >= bytes.size())
            return false;
        for (std::size_t i = 1; i <= n; ++i) {
            const unsigned char d = at(k + i);
            if ((d & 0xC0) != 0x80)
                return false;
            // For example, D0 94 gives 0x10 << 6 | 0x14 = 0x414.
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong three- and four-byte forms, code points past 0x10FFFF and surrogates are
        // refused once the whole code point is known.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        k += n + 1;
    }
    return true;
}

// The separator of the heading line: a tab if it holds one outside quotes,
// else ';' if it holds one, else ',' if it holds one, else ';'. (A heading
// such as "Высота, м;Длина стены 1, мм" holds more commas than separators.)
char separatorOf(std::string_view text) {
    bool quoted = false;
    bool semicolon = false, comma = false;
    for (const char c : text) {
        // A doubled quote inside quotes toggles twice and so leaves the state unchanged.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == '\t')
            return '\t';
        else if (!quoted && c == ';')
            semicolon = true;
        else if (!quoted && c == ',')
            comma = true;
    }
    // ';' wins over ','. A heading with neither gives ';', so a one-column heading is not split at
    // all.
    return semicolon || !comma ? ';' : ',';
}

std::string_view trimmed(std::string_view s) {
    // Only spaces are trimmed, so a tab separator is never eaten.
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

bool blankRow(const std::vector<std::string>& row) {
    // Fields are already trimmed, so only empty strings need checking.
    return std::all_of(row.begin(), row.end(), [](const std::string& c) { return c.empty(); });
}

std::string lowerExtension(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    const auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name: "a.b/file" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

} // namespace

Sheet readCsvSheet(std::string_view bytes) {
    std::string converted;
    // A file with a byte order mark is taken as UTF-8 without validation.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    else if (!validUtf8(bytes)) {
        // converted is declared outside the branch because bytes goes on viewing it.
        converted = model::fromCp1251(bytes);
        bytes = converted;
    }
    const char sep = separatorOf(bytes);
    Sheet sheet;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;       // inside quotes
    bool wasQuoted = false;    // the field began with a quote
    std::size_t quotedEnd = 0; // where its closing quote was
    int line = 1, quoteLine = 0;
    const auto endField = [&] {
        // Blanks after the closing quote are dropped, as those around an
        // unquoted field.
        if (wasQuoted && trimmed(std::string_view(field).substr(quotedEnd)).empty())
            field.resize(quotedEnd);
        row.push_back(wasQuoted ? std::move(field) : std::string(trimmed(field)));
        field.clear();
        wasQuoted = false;
    };
    const auto endRow = [&] {
        endField();
        // A blank row is pushed empty rather than dropped, so later rows keep their indexes.
        if (blankRow(row))
            row.clear();
        sheet.rows.push_back(std::move(row));
        row.clear();
    };
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const char c = bytes[k];
        if (quoted) {
            if (c == '"') {
                if (k + 1 < bytes.size() && bytes[k + 1] == '"') {
                    field += '"';
                    ++k;
                } else {
                    quoted = false;
                    // Marks where the quoted text ended, so endField can drop blanks typed after
                    // the closing quote.
                    quotedEnd = field.size();
                }
            } else {
                // Line breaks inside quotes still count, so an unclosed quote is reported at the
                // line where it opened.
                if (c == '\n')
                    ++line;
                field += c;
            }
        } else if (c == '"' && trimmed(field).empty() && !wasQuoted) {
            field.clear();
            quoted = wasQuoted = true;
            quoteLine = line;
        } else if (c == sep) {
            endField();
        } else if (c == '\n' || c == '\r') {
            // "\r\n" counts as one line end, and a lone '\r' also ends a line.
            if (c == '\r' && k + 1 < bytes.size() && bytes[k + 1] == '\n')
                ++k;
            endRow();
            ++line;
        } else {
            field += c;
        }
    }
    if (quoted)
        throw DataError("Строка " + std::to_string(quoteLine) + ": не закрыта кавычка.");
    // Ends a last line that has no line break. wasQuoted keeps a final `""` field, which leaves
    // field empty.
    if (!field.empty() || !row.empty() || wasQuoted)
        endRow();
    while (!sheet.rows.empty() && blankRow(sheet.rows.back()))
        sheet.rows.pop_back();
    return sheet;
}

Sheet readSheetFile(const std::string& path) {
    const std::string ext = lowerExtension(path);
    // .txt is read as CSV as well.
    if (ext != "csv" && ext != "txt" && ext != "xlsx")
        throw DataError(path + "\nФайл не таблица помещений: ожидается .csv или .xlsx.");
    const std::vector<unsigned char> bytes = model::readWholeFile(path, kScheduleFileLimit);
    try {
        if (ext == "xlsx")
            return readXlsxSheet(bytes);
        return readCsvSheet(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const DataError& e) {
        throw DataError(path + "\n" + e.what());
    }
}

} // namespace brumalo::roomimport
