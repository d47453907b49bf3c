#pragma once
// The summary file (".rcs"): an ordered list of project files, each with the
// label the summary shows for it, and the simultaneity factor of the system
// total. UTF-8 text, one item a line, so that it reads and diffs as text:
//
//   Brumalo summary 1
//   factor<TAB>0.85
//   room<TAB>Офис 101<TAB>этаж 1/office-101.rcf
//   room<TAB>Переговорная<TAB>этаж 1/meeting.rcf
//
// The first line names the kind and its version. "factor" gives the factor as
// a decimal with "." (0.1 … 1.0; 1 when the line is missing). Each "room" line
// gives a label and a path; paths are relative to the summary's own folder
// with "/" between folders, so a building's folder can be moved or sent whole
// (a project on another drive keeps its absolute path). In a label or path a
// backslash starts an escape: "\\" backslash, "\t" tab, "\n" line feed, "\r"
// carriage return; any other escape makes the line damaged. Lines end with
// "\n" ("\r\n" is read too); a byte-order mark before the first line is
// skipped; empty lines and lines starting with "#" are comments.
//
// Nothing is lost on reading: a line the program does not understand (an
// unknown word, a damaged escape, a second factor line) is reported with its
// number and kept as it was, and written back after the rooms on saving. A
// factor that is not a number in range is reported and kept as written; the
// system load then stays empty until it is corrected. Saving is atomic, as a
// project's save.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::summary {

inline constexpr std::string_view kExtension = ".rcs";
// The first line without its version number.
inline constexpr std::string_view kMagic = "Brumalo summary";
inline constexpr int kVersion = 1;
// The simultaneity factor's range, both ends included.
inline constexpr double kFactorMin = 0.1;
inline constexpr double kFactorMax = 1.0;

struct Room {
    std::string label; // any text (the project's file name without extension at first)
    std::string path;  // as stored: relative to the summary's folder with "/", or absolute
    bool operator==(const Room&) const = default;
};

struct Document {
    std::vector<Room> rooms;
    // The factor as written ("1" by default): kept as the user gave it.
    std::string factorText = "1";
    // Lines the program did not understand, as read (without the line end).
    std::vector<std::string> keptLines;

    // The factor, or none when factorText is not a number in range.
    [[nodiscard]] std::optional<double> factor() const;
    bool operator==(const Document&) const = default;
};

// A line of the file that was not understood, or a factor that cannot be used.
struct Problem {
    int line = 0;     // 1-based line number
    std::string text; // in Russian, for the user
};

struct Parsed {
    Document document;
    std::vector<Problem> problems;
};

// Why `text` is not a usable factor ("" when it is one): not a number, or
// outside 0.1 … 1.0.
[[nodiscard]] std::string factorProblem(std::string_view text);

// Reads the text of a summary file. Throws DataError for a text that is not a
// summary (no first line naming it) or one of a later version.
[[nodiscard]] Parsed parseSummary(std::string_view text);
[[nodiscard]] std::string formatSummary(const Document& document);

// Throw FileError (the file cannot be read or written) or DataError (it is
// not a summary), the text naming the file.
[[nodiscard]] Parsed readSummaryFile(const std::string& path);
void writeSummaryFile(const std::string& path, const Document& document);

// The absolute path (UTF-8) of a stored room path of the summary at
// `summaryPath`; "/" and the system's separator both work.
[[nodiscard]] std::string resolveRoomPath(const std::string& summaryPath,
                                          const std::string& stored);
// The stored form of `roomPath` for the summary at `summaryPath`: relative to
// its folder with "/" between folders, or absolute when no relative path
// leads there (another drive).
[[nodiscard]] std::string storedRoomPath(const std::string& summaryPath,
                                         const std::string& roomPath);
// The label a newly added room gets: its file name without the extension.
[[nodiscard]] std::string defaultLabel(const std::string& roomPath);

} // namespace brumalo::summary
