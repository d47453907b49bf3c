#include "refdb/table_csv.h"

#include "model/number_text.h"
#include "model/text.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace brumalo::refdb {

namespace {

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
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        if (k + static_cast<std::size_t>(extra) >= s.size())
            return false;
        for (int i = 1; i <= extra; ++i) {
            const auto d = static_cast<unsigned char>(s[k + static_cast<std::size_t>(i)]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        k += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// The fields of a line, or the reason they cannot be told apart. A quoted
// field keeps its blanks; an unquoted one loses those around it.
std::vector<std::string> splitFields(std::string_view line, int lineNo) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        std::string field;
        if (pos < line.size() && line[pos] == '"') {
            ++pos;
            bool closed = false;
            while (pos < line.size()) {
                if (line[pos] == '"') {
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
                throw CsvError(lineNo, "кавычка не закрыта");
            while (pos < line.size() && isBlank(line[pos]))
                ++pos;
            if (pos < line.size() && line[pos] != ';')
                throw CsvError(lineNo, "после закрывающей кавычки ожидается «;»");
        } else {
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

std::string headerText(const TableSchema& schema) {
    std::string h;
    for (std::size_t k = 0; k < schema.columns.size(); ++k)
        h += (k ? ";" : "") + std::string(schema.columns[k]);
    return h;
}

// A number written with a point or with one decimal comma.
double numberOf(std::string text, const ColumnDef& column, int lineNo) {
    const std::string col = "«" + std::string(column.name) + "»";
    if (text.find(',') != std::string::npos && text.find('.') == std::string::npos &&
        text.find(',') == text.rfind(','))
        text[text.find(',')] = '.';
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range && ptr == end)
        throw CsvError(lineNo, col + ": число «" + text + "» вне допустимого диапазона");
    if (text.empty() || ec != std::errc() || ptr != end)
        throw CsvError(lineNo, col + " — не число: «" + text + "»");
    if (auto problem = valueProblem(column, v, Wording::Russian))
        throw CsvError(lineNo, *problem + ": «" + text + "»");
    return v;
}

// A field as it must be written to read back the same: quoted when it holds a
// ';' or a quote, or begins with a blank or '#'.
std::string fieldText(std::string_view s) {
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

std::vector<TableRow> readTableCsv(std::string_view text, const TableSchema& schema) {
    if (text.starts_with("\xEF\xBB\xBF")) // a byte order mark, as some programs write
        text.remove_prefix(3);
    std::vector<TableRow> rows;
    std::map<std::string, int, std::less<>> seen; // name -> its line
    bool header = false;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t eol = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (!validUtf8(line))
            throw CsvError(lineNo, "недопустимые символы: файл должен быть в кодировке UTF-8");
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#')
            continue;
        const std::vector<std::string> fields = splitFields(line, lineNo);
        if (fields.size() != schema.columns.size())
            throw CsvError(lineNo,
                           "ожидается полей через «;»: " + std::to_string(schema.columns.size()) +
                               ", а их " + std::to_string(fields.size()));
        if (!header) {
            for (std::size_t k = 0; k < fields.size(); ++k)
                if (fields[k] != schema.columns[k])
                    throw CsvError(lineNo,
                                   "строка заголовка должна быть «" + headerText(schema) + "»");
            header = true;
            continue;
        }
        TableRow row;
        row.line = lineNo;
        row.name = std::string(model::trimRight(fields[0]));
        if (auto problem = nameProblem(schema, row.name, Wording::Russian))
            throw CsvError(lineNo, *problem + ": «" + row.name + "»");
        if (const auto [it, added] = seen.emplace(row.name, lineNo); !added)
            throw CsvError(lineNo, "наименование «" + row.name + "» уже есть в строке " +
                                       std::to_string(it->second));
        for (std::size_t k = 0; k < schema.numbers.size(); ++k)
            row.numbers.push_back(numberOf(fields[k + 1], schema.numbers[k], lineNo));
        rows.push_back(std::move(row));
    }
    if (!header)
        throw CsvError(0, "в файле нет строки заголовка «" + headerText(schema) + "»");
    return rows;
}

std::string writeTableCsv(const std::vector<TableRow>& rows, const TableSchema& schema) {
    std::string out = headerText(schema) + '\n';
    for (const TableRow& row : rows) {
        out += fieldText(model::trimRight(row.name));
        for (std::size_t k = 0; k < schema.numbers.size() && k < row.numbers.size(); ++k)
            out += ';' + model::formatFixed(row.numbers[k], schema.numbers[k].decimals);
        out += '\n';
    }
    return out;
}

} // namespace brumalo::refdb
