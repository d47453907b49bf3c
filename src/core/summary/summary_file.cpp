/*
 * Reads and writes the line-based summary file and converts room paths between their stored and
 * absolute forms. parseSummary walks the text line by line. It checks the first line's magic and
 * version, then sorts each tab-split line into the factor, a room, or a kept line that comes with
 * a Problem. formatSummary writes the lines back in a fixed order: header, factor, rooms, kept
 * lines. readSummaryFile and writeSummaryFile wrap these with the whole-file reader and writer.
 * The factor is stored as text and checked on demand by factorProblem, which Document::factor
 * reuses.
 */
#include "summary/summary_file.h"

#include "model/errors.h"
#include "model/number_text.h"
#include "model/project_file.h"
#include "model/text.h"
#include "os/os.h"

#include <filesystem>
#include <span>
#include <system_error>

namespace brumalo::summary {

namespace {

// A summary of many thousand rooms is a few megabytes; anything far beyond
// is not one.
constexpr std::size_t kLargestFile = 64u << 20;

constexpr std::string_view kFactorWord = "factor";
constexpr std::string_view kRoomWord = "room";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Always returns at least one field, even for a line without tabs, so fields[0] is always valid to
// the caller; "room\ta\tb" gives room, a, b, and two tabs in a row give an empty field between
// them.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

// Digits with at most one ".", at least one digit: the only form a factor takes.
bool isPlainDecimal(std::string_view text) {
    // Signs, exponents and commas are refused, so parseCDecimal only sees forms like 0.85, 1 or
    // .5; an empty text or a lone "." fails because no digit was seen.
    bool digit = false, point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit && text.size() < 32;
}

std::optional<double> readFactor(std::string_view text) {
    if (!isPlainDecimal(text))
        return std::nullopt;
    bool overflow = false;
    return model::parseCDecimal(std::string(text).c_str(), overflow);
}

} // namespace

std::string factorProblem(std::string_view text) {
    const std::optional<double> v = readFactor(text);
    if (!v)
        return "коэффициент одновременности «" + std::string(text) +
               "» не является числом (ожидается десятичная дробь с точкой от 0.1 до 1.0)";
    // Both ends are included: 0.1 and 1 pass, while 0.05 and 1.5 get the range message.
    if (!(*v >= kFactorMin && *v <= kFactorMax))
        return "коэффициент одновременности " + std::string(text) +
               " вне допустимого диапазона от 0.1 до 1.0";
    return {};
}

std::optional<double> Document::factor() const {
    // Checking factorProblem first makes factor() empty exactly when a message would be shown for
    // the same text.
    if (!factorProblem(factorText).empty())
        return std::nullopt;
    return readFactor(factorText);
}

Parsed parseSummary(std::string_view text) {
    // Only one leading mark is skipped, before any line is counted.
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());
    Parsed parsed;
    Document& doc = parsed.document;
    bool factorSeen = false;
    int number = 0;
    while (!text.empty()) {
        // Without a further '\n', the rest is the last line; a final '\n' leaves the text empty,
        // so it adds no empty line.
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Only one trailing '\r' is removed, so "\r\n" endings read like "\n".
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Every physical line is counted, including the header, comments and empty lines, so a
        // Problem's number matches the line an editor shows.
        ++number;
        if (number == 1) {
            // The version is whatever follows the magic and exactly one space; a missing space or
            // nothing after it gives an empty view.
            const std::string_view version = line.substr(0, kMagic.size()) == kMagic &&
                                                     line.size() > kMagic.size() + 1 &&
                                                     line[kMagic.size()] == ' '
                                                 ? line.substr(kMagic.size() + 1)
                                                 : std::string_view{};
            // Non-digits, or only zeros such as "0" or "000", mean the text is not a summary at
            // all, as opposed to a newer one.
            if (version.empty() || version.find_first_not_of("0123456789") != version.npos ||
                version.find_first_not_of('0') == version.npos)
                throw DataError("это не файл сводки по помещениям (нет первой строки «" +
                                std::string(kMagic) + " " + std::to_string(kVersion) + "»)");
            // More than three digits counts as newer without calling stoi, so a long digit string
            // cannot overflow it; "2" throws against kVersion 1, and "001" reads as 1 and passes.
            if (version.size() > 3 || std::stoi(std::string(version)) > kVersion)
                throw DataError("сводка записана более новой версией программы (версия формата " +
                                std::string(version) + ")");
            continue;
        }
        // Comments and empty lines are not kept, so saving the document drops them.
        if (line.empty() || line.front() == '#')
            continue;
        const std::vector<std::string_view> fields = splitTabs(line);
        // The kept line is stored without its line end and is written back unchanged after the
        // rooms.
        auto keep = [&](const std::string& why) {
            doc.keptLines.emplace_back(line);
            parsed.problems.push_back({number, "строка " + std::to_string(number) +
                                                   " не распознана (" + why +
                                                   ") и сохранена без изменений"});
        };
        // A later factor line is kept rather than replacing the first, so the first one in the
        // file wins.
        if (fields[0] == kFactorWord && fields.size() == 2) {
            if (factorSeen) {
                keep("коэффициент уже задан выше");
                continue;
            }
            factorSeen = true;
            // The text is stored even when it fails the check, so saving writes it back as the
            // user gave it.
            doc.factorText = std::string(fields[1]);
            if (std::string why = factorProblem(fields[1]); !why.empty())
                parsed.problems.push_back({number, "строка " + std::to_string(number) + ": " + why +
                                                       "; нагрузка системы не рассчитана"});
        } else if (fields[0] == kRoomWord && fields.size() == 3) {
            std::optional<std::string> label = model::unescapeField(fields[1]);
            std::optional<std::string> path = model::unescapeField(fields[2]);
            if (!label || !path)
                keep("неверная escape-последовательность «\\»");
            else if (path->empty())
                keep("не указан файл проекта");
            else
                doc.rooms.push_back({std::move(*label), std::move(*path)});
        } else if (fields[0] == kFactorWord || fields[0] == kRoomWord) {
            // A known word with the wrong field count, such as "factor\t0.8\tx" with three fields.
            keep("неверное число полей");
        } else {
            keep("неизвестное слово «" + std::string(fields[0]) + "»");
        }
    }
    // The count stays 0 only for an empty text or one holding just the mark; a file with only a
    // valid header passes with no rooms and factor "1".
    if (number == 0)
        throw DataError("это не файл сводки по помещениям (файл пуст)");
    return parsed;
}

std::string formatSummary(const Document& document) {
    std::string out;
    out += kMagic;
    out += ' ' + std::to_string(kVersion) + '\n';
    // The factor line is always written, so a file read without one gains "factor\t1" on saving.
    out += std::string(kFactorWord) + '\t' + model::escapeField(document.factorText) + '\n';
    for (const Room& room : document.rooms)
        out += std::string(kRoomWord) + '\t' + model::escapeField(room.label) + '\t' +
               model::escapeField(room.path) + '\n';
    // Kept lines always follow the rooms, whatever their position in the file read.
    for (const std::string& line : document.keptLines)
        out += line + '\n';
    return out;
}

Parsed readSummaryFile(const std::string& path) {
    const std::vector<unsigned char> bytes = model::readWholeFile(path, kLargestFile);
    try {
        return parseSummary(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const DataError& e) {
        // Only DataError gets the file name added here; a FileError from reading is thrown outside
        // the try and passes through unchanged.
        throw DataError("Не удалось открыть файл «" + path + "»: " + e.what() + ".");
    }
}

void writeSummaryFile(const std::string& path, const Document& document) {
    const std::string text = formatSummary(document);
    model::writeWholeFile(
        path, std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

std::string resolveRoomPath(const std::string& summaryPath, const std::string& stored) {
    const std::filesystem::path room = os::pathFromUtf8(stored);
    // An absolute stored path is returned exactly as stored.
    if (room.is_absolute())
        return stored;
    // A relative path is joined to the summary's folder, taken as absolute from the current
    // directory, then normalised, so "a/../b.rcf" becomes "b.rcf" in that folder.
    const std::filesystem::path folder =
        std::filesystem::absolute(os::pathFromUtf8(summaryPath)).parent_path();
    return os::utf8Of((folder / room).lexically_normal());
}

std::string storedRoomPath(const std::string& summaryPath, const std::string& roomPath) {
    std::error_code ec;
    const std::filesystem::path folder =
        std::filesystem::absolute(os::pathFromUtf8(summaryPath), ec).parent_path();
    const std::filesystem::path room =
        std::filesystem::absolute(os::pathFromUtf8(roomPath), ec).lexically_normal();
    // lexically_relative gives an empty path when no relative path leads there, as across drives,
    // and the absolute form is then stored.
    const std::filesystem::path relative = room.lexically_relative(folder);
    const std::filesystem::path& stored = relative.empty() ? room : relative;
    // The generic form puts "/" between folders on every system.
    const std::u8string text = stored.generic_u8string();
    return std::string(text.begin(), text.end());
}

std::string defaultLabel(const std::string& roomPath) {
    // "этаж 1/office-101.rcf" gives "office-101".
    return os::utf8Of(os::pathFromUtf8(roomPath).stem());
}

} // namespace brumalo::summary
