/*
 * Reads and writes reference tables as ';'-separated UTF-8 text. CsvReader walks the text line by
 * line: it refuses a line that is not UTF-8, passes over blank and '#' lines, and splits the rest
 * with splitFields. readTableCsv requires the first such line to match the schema's header. It
 * then checks each later row's name and numbers with the schema's checks and refuses a name seen
 * before. writeTableCsv puts out the header and then each row, quoting the name as fieldText
 * decides and writing numbers with each column's decimals. Problems found here are thrown as
 * CsvError, carrying the line number and a reason in the requested wording.
 */
#include "refdb/table_csv.h"

#include "model/number_text.h"
#include "model/text.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace brumalo::refdb {

namespace {

// Only space and tab count as blanks; a trailing '\r' has already been taken off by
// CsvReader::next, and any other whitespace stays inside a field.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool validUtf8(std::string_view s) {
    std::size_t k = 0;
    while (k < s.size()) {
        const auto c = static_cast<unsigned char>(s[k]);
        int extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++k;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // A lead byte 110xxxxx carries 5 bits and needs one continuation byte; min is the
            // smallest code point that really needs this length, so a shorter encoding is refused
            // below as overlong.
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            // A continuation byte met where a lead byte is expected, or a lead byte from 0xF8 up,
            // ends the check.
            return false;
        }
        // The sequence uses bytes k to k+extra, so k+extra must still be inside the line; a lone
        // 0xC3 as the last byte fails here.
        if (k + static_cast<std::size_t>(extra) >= s.size())
            return false;
        for (int i = 1; i <= extra; ++i) {
            const auto d = static_cast<unsigned char>(s[k + static_cast<std::size_t>(i)]);
            if ((d & 0xC0) != 0x80)
                return false;
            // Each continuation byte 10xxxxxx adds 6 bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (d & 0x3F);
        }
        // C0 80 decodes to 0, which is below min 0x80 and so refused as overlong; values past
        // U+10FFFF and the UTF-16 surrogate range are refused too.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        k += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The reason in the wording asked for.
std::string say(Wording wording, std::string english, std::string russian) {
    return wording == Wording::Russian ? std::move(russian) : std::move(english);
}

// The fields of a line, or the reason they cannot be told apart.
std::vector<std::string> splitFields(std::string_view line, int lineNo, Wording wording) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    // Each pass takes one field. A trailing ';' gives a final empty field, because the loop runs
    // once more after it: "a;" yields "a" and "".
    while (true) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        std::string field;
        if (pos < line.size() && line[pos] == '"') {
            ++pos;
            bool closed = false;
            while (pos < line.size()) {
                if (line[pos] == '"') {
                    // Inside quotes, a doubled quote stands for one quote: "a""b" gives a"b.
                    if (pos + 1 < line.size() && line[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                field += line[pos++];
            }
            if (!closed)
                throw CsvError(lineNo, say(wording, "unclosed quote", "кавычка не закрыта"));
            // After the closing quote only blanks may come before the ';' or the end of the line;
            // anything else is refused.
            while (pos < line.size() && isBlank(line[pos]))
                ++pos;
            if (pos < line.size() && line[pos] != ';')
                throw CsvError(lineNo, say(wording, "';' expected after the closing quote",
                                           "после закрывающей кавычки ожидается «;»"));
        } else {
            // An unquoted field runs to the next ';' or the end of the line. Leading blanks were
            // skipped above and trailing ones are trimmed here. A quote in the middle, as in ab"c,
            // stays an ordinary character.
            const std::size_t end = std::min(line.find(';', pos), line.size());
            field = std::string(line.substr(pos, end - pos));
            while (!field.empty() && isBlank(field.back()))
                field.pop_back();
            pos = end;
        }
        out.push_back(std::move(field));
        if (pos >= line.size())
            return out;
        ++pos; // past ';'
    }
}

// Joins the schema's column names with ';': the columns name, a, b give "name;a;b".
std::string headerText(const TableSchema& schema) {
    std::string h;
    for (std::size_t k = 0; k < schema.columns.size(); ++k)
        h += (k ? ";" : "") + std::string(schema.columns[k]);
    return h;
}

// A number written with a point or with one decimal comma.
double numberOf(std::string text, const ColumnDef& column, int lineNo, Wording wording) {
    const bool ru = wording == Wording::Russian;
    const auto col = [&] {
        return ru ? "«" + std::string(column.name) + "»" : "\"" + std::string(column.name) + "\"";
    };
    const auto quoted = [&] { return ru ? "«" + text + "»" : text; };
    // A comma becomes the decimal point only when it is the only comma and there is no point.
    // "1,5" reads as 1.5, while "1,5.0" or "1,0,5" keep their commas and fail below.
    if (text.find(',') != std::string::npos && text.find('.') == std::string::npos &&
        text.find(',') == text.rfind(','))
        text[text.find(',')] = '.';
    double v = 0;
    const char* end = text.data() + text.size();
    // std::from_chars does not depend on the locale and skips no leading blanks; the checks below
    // require it to consume the whole text.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    // An out-of-range value that still spans the whole text, such as 1e999, gets its own message;
    // a text parsed only in part falls to the general message.
    if (ec == std::errc::result_out_of_range && ptr == end)
        throw CsvError(lineNo, ru ? col() + ": число " + quoted() + " вне допустимого диапазона"
                                  : col() + " is out of range: " + text);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw CsvError(lineNo, col() + (ru ? " — не число: " : " is not a number: ") + quoted());
    // The schema's limits and decimals are checked through valueProblem, and only once the text
    // has parsed.
    if (auto problem = valueProblem(column, v, wording))
        throw CsvError(lineNo, *problem + ": " + quoted());
    return v;
}

// A field as it must be written to read back the same: quoted when it holds a
// ';' or a quote, or begins with a blank or '#'.
std::string fieldText(std::string_view s) {
    // '#x' is written as "#x", so the reader does not take the line for a comment; a leading blank
    // is quoted so that trimming does not lose it; a"b becomes "a""b".
    const bool quote = s.find_first_of(";\"") != std::string_view::npos ||
                       (!s.empty() && (isBlank(s.front()) || s.front() == '#'));
    if (!quote)
        return std::string(s);
    std::string out = "\"";
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

} // namespace

CsvError::CsvError(int line, std::string reason)
    : DataError(line > 0 ? "строка " + std::to_string(line) + ": " + reason : reason), m_line(line),
      m_reason(std::move(reason)) {}

// m_text only views the caller's text, so that text must outlive the reader.
CsvReader::CsvReader(std::string_view text, Wording wording) : m_text(text), m_wording(wording) {
    if (m_text.starts_with("\xEF\xBB\xBF")) // a byte order mark, as some programs write
        m_text.remove_prefix(3);
}

bool CsvReader::next(std::vector<std::string>& fields) {
    while (m_pos < m_text.size()) {
        // A last line without '\n' ends at the end of the text; m_pos then goes past size() and
        // the loop stops.
        const std::size_t eol = std::min(m_text.find('\n', m_pos), m_text.size());
        std::string_view line = m_text.substr(m_pos, eol - m_pos);
        m_pos = eol + 1;
        // m_line counts every line, including skipped blank and comment lines, so reported numbers
        // match the file.
        ++m_line;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // The UTF-8 check runs before the comment test, so even a comment line with bad bytes
        // stops the reading.
        if (!validUtf8(line))
            throw CsvError(m_line, say(m_wording, "invalid characters: the file must be in UTF-8",
                                       "недопустимые символы: файл должен быть в кодировке UTF-8"));
        // Only a '#' in the very first column marks a comment; an indented '#' starts a field.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#')
            continue;
        fields = splitFields(line, m_line, m_wording);
        return true;
    }
    return false;
}

std::vector<TableRow> readTableCsv(std::string_view text, const TableSchema& schema,
                                   Wording wording) {
    std::vector<TableRow> rows;
    // Each name maps to the line where it first appeared, for the duplicate message.
    std::map<std::string, int, std::less<>> seen; // name -> its line
    bool header = false;
    CsvReader reader(text, wording);
    std::vector<std::string> fields;
    while (reader.next(fields)) {
        const int lineNo = reader.line();
        const std::string count = std::to_string(schema.columns.size());
        // The header and the data rows alike must have exactly one field per schema column.
        if (fields.size() != schema.columns.size())
            throw CsvError(lineNo, say(wording, "expected " + count + " fields",
                                       "ожидается полей через «;»: " + count + ", а их " +
                                           std::to_string(fields.size())));
        // The first line with fields must be the header. It is compared field by field after
        // splitting, so blanks around unquoted names and quoting make no difference.
        if (!header) {
            for (std::size_t k = 0; k < fields.size(); ++k)
                if (fields[k] != schema.columns[k])
                    throw CsvError(
                        lineNo, say(wording, "the header must be \"" + headerText(schema) + "\"",
                                    "строка заголовка должна быть «" + headerText(schema) + "»"));
            header = true;
            continue;
        }
        TableRow row;
        row.line = lineNo;
        // The trimmed name is what the name checks, the duplicate test and the returned row all
        // use.
        row.name = std::string(model::trimRight(fields[0]));
        if (auto problem = nameProblem(schema, row.name, wording))
            throw CsvError(lineNo,
                           *problem + say(wording, ": " + row.name, ": «" + row.name + "»"));
        if (const auto [it, added] = seen.emplace(row.name, lineNo); !added)
            throw CsvError(lineNo, say(wording,
                                       "duplicate name " + row.name + " (first at line " +
                                           std::to_string(it->second) + ")",
                                       "наименование «" + row.name + "» уже есть в строке " +
                                           std::to_string(it->second)));
        // Number k is read from field k+1, field 0 being the name.
        for (std::size_t k = 0; k < schema.numbers.size(); ++k)
            row.numbers.push_back(numberOf(fields[k + 1], schema.numbers[k], lineNo, wording));
        rows.push_back(std::move(row));
    }
    if (!header)
        throw CsvError(0, say(wording, "has no header line \"" + headerText(schema) + "\"",
                              "в файле нет строки заголовка «" + headerText(schema) + "»"));
    return rows;
}

std::string writeTableCsv(const std::vector<TableRow>& rows, const TableSchema& schema) {
    std::string out = headerText(schema) + '\n';
    for (const TableRow& row : rows) {
        out += fieldText(model::trimRight(row.name));
        // Writes only as many numbers as both the schema and the row have; numbers are never
        // quoted.
        for (std::size_t k = 0; k < schema.numbers.size() && k < row.numbers.size(); ++k)
            out += ';' + model::formatFixed(row.numbers[k], schema.numbers[k].decimals);
        out += '\n';
    }
    return out;
}

} // namespace brumalo::refdb
