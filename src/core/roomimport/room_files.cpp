/*
 * Turns imported rooms into project files and a summary listing them. safeFileName cleans each
 * room's name, plannedFiles turns the names into unique absolute paths in one folder, and
 * writeRooms makes the folder, skips existing files the caller won't overwrite, writes the rest in
 * one writeProjectFiles call and lists those written in the summary. defaultDestination proposes a
 * folder and summary beside the source file. Uniqueness goes by nameKey, which folds ASCII and
 * Russian letter case.
 */
#include "roomimport/room_files.h"

#include "model/errors.h"
#include "model/project_file.h"
#include "os/os.h"
#include "summary/summary_file.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <system_error>

namespace brumalo::roomimport {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kForbidden = "<>:\"/\\|?*";
constexpr std::size_t kMaxNameBytes = 200; // 100 Cyrillic letters in UTF-8
constexpr std::string_view kUnnamed = "помещение";
constexpr std::string_view kProjectExtension = ".rcf";

// The names Windows keeps for its devices, whatever the extension.
bool isDeviceName(std::string_view name) {
    std::string upper;
    // Only the part before the first dot counts, upper-cased in ASCII: "nul.txt" gives "NUL" and
    // is a device; "COM0" and "com12" are not.
    for (char c : name.substr(0, name.find('.')))
        upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    static constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(plain.begin(), plain.end(), upper) != plain.end())
        return true;
    return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
           upper[3] >= '1' && upper[3] <= '9';
}

// The whole UTF-8 characters of `text` that fit in `bytes`.
std::string_view cutUtf8(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    // Steps back over continuation bytes (10xxxxxx) so a character cut at `bytes` is dropped
    // whole: a two-byte letter at indices 199–200 leaves 199 bytes. Reading text[bytes] is in
    // range because the text is longer than `bytes` here.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// Two names Windows takes for one file: ASCII and Russian letters compared
// without case.
std::string nameKey(std::string_view name) {
    std::string key(name);
    for (std::size_t k = 0; k < key.size(); ++k) {
        auto& c = key[k];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (k + 1 < key.size()) {
            const auto b0 = static_cast<unsigned char>(c);
            const auto b1 = static_cast<unsigned char>(key[k + 1]);
            // А..П (D0 90..9F) → а..п (D0 B0..BF); Р..Я (D0 A0..AF) → р..я (D1 80..8F);
            // Ё (D0 81) → ё (D1 91).
            if (b0 == 0xD0 && b1 >= 0x90 && b1 <= 0x9F) {
                key[k + 1] = static_cast<char>(b1 + 0x20);
            } else if (b0 == 0xD0 && b1 >= 0xA0 && b1 <= 0xAF) {
                c = static_cast<char>(0xD1);
                key[k + 1] = static_cast<char>(b1 - 0x20);
            } else if (b0 == 0xD0 && b1 == 0x81) {
                c = static_cast<char>(0xD1);
                key[k + 1] = static_cast<char>(0x91);
            }
            // After the lead byte of a multibyte character the next byte is skipped so it is never
            // taken as a lead; the further bytes of longer characters match no rule and pass
            // unchanged.
            if (b0 >= 0xC0)
                ++k;
        }
    }
    return key;
}

} // namespace

std::string safeFileName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F || kForbidden.find(c) != std::string_view::npos) ? '_' : c;
    }
    // Leading spaces are legal but invisible; trailing dots and spaces Windows drops.
    const auto first = out.find_first_not_of(' ');
    // An all-space name is erased entirely and becomes kUnnamed below.
    out.erase(0, first == std::string::npos ? out.size() : first);
    // The cut comes before trailing dots and spaces are dropped, so it cannot leave one at the
    // end; "Офис. " becomes "Офис".
    out = std::string(cutUtf8(out, kMaxNameBytes));
    while (!out.empty() && (out.back() == '.' || out.back() == ' '))
        out.pop_back();
    if (out.empty())
        return std::string(kUnnamed);
    if (isDeviceName(out))
        out += '_';
    return out;
}

std::vector<std::string> plannedFiles(const std::vector<ImportedRoom>& rooms,
                                      const std::string& folder) {
    const fs::path base = fs::absolute(os::pathFromUtf8(folder)).lexically_normal();
    std::set<std::string> taken;
    std::vector<std::string> files;
    files.reserve(rooms.size());
    for (const auto& room : rooms) {
        const std::string stem = safeFileName(room.fileName.empty() ? room.label : room.fileName);
        std::string name = stem;
        // The suffixed name is itself checked, so after a room named "Офис (2)" a second "Офис"
        // gets "Офис (3)"; keys fold case, so "офис" clashes with "Офис".
        for (int n = 2; !taken.insert(nameKey(name)).second; ++n)
            name = stem + " (" + std::to_string(n) + ")";
        files.push_back(os::utf8Of(base / os::pathFromUtf8(name + std::string(kProjectExtension))));
    }
    return files;
}

Destination defaultDestination(const std::string& source) {
    const fs::path file = fs::absolute(os::pathFromUtf8(source)).lexically_normal();
    const std::string stem = safeFileName(os::utf8Of(file.stem()));
    const fs::path folder = file.parent_path() / os::pathFromUtf8(stem);
    return {os::utf8Of(folder), os::utf8Of(folder / os::pathFromUtf8(stem + ".rcs"))};
}

WriteResult writeRooms(const std::vector<ImportedRoom>& rooms, const std::string& folder,
                       const std::string& summaryPath,
                       const std::function<bool(const std::string&)>& overwrite) {
    WriteResult result;
    try {
        model::makeFolder(folder);
    } catch (const FileError& e) {
        result.failed.push_back(e.what()); // nothing else can be written
        return result;
    }
    // An error from fs::exists is kept in ec and the file then counts as absent, so its write goes
    // ahead.
    std::error_code ec;
    const auto files = plannedFiles(rooms, folder);
    std::vector<model::ProjectWrite> writes;
    // roomOf[w] is the index in `rooms` of writes[w]; skipped rooms make the two lists differ.
    std::vector<std::size_t> roomOf;
    for (std::size_t k = 0; k < rooms.size(); ++k) {
        if (fs::exists(os::pathFromUtf8(files[k]), ec) && !(overwrite && overwrite(files[k]))) {
            result.failed.push_back(files[k] + ": файл уже есть, не перезаписан");
            continue;
        }
        // The write points at the room's record inside `rooms`, which outlives the
        // writeProjectFiles call.
        writes.push_back({files[k], &rooms[k].record});
        roomOf.push_back(k);
    }
    // failures is indexed like writes; an engaged entry holds that file's message.
    const auto failures = model::writeProjectFiles(writes);
    summary::Document doc;
    for (std::size_t w = 0; w < writes.size(); ++w) {
        if (failures[w]) {
            result.failed.push_back(*failures[w]);
            continue;
        }
        const ImportedRoom& room = rooms[roomOf[w]];
        result.written.push_back(writes[w].path);
        doc.rooms.push_back({room.label.empty() ? summary::defaultLabel(writes[w].path) : room.label,
                             writes[w].path});
    }
    // No summary is written when none was asked for or no project file was written.
    if (summaryPath.empty() || doc.rooms.empty())
        return result;
    const std::string target =
        os::utf8Of(fs::absolute(os::pathFromUtf8(summaryPath)).lexically_normal());
    if (fs::exists(os::pathFromUtf8(target), ec) && !(overwrite && overwrite(target))) {
        result.failed.push_back(target + ": файл уже есть, не перезаписан");
        return result;
    }
    // Room paths are converted only now, once the summary's absolute path is fixed, since
    // storedRoomPath takes it.
    for (auto& room : doc.rooms)
        room.path = summary::storedRoomPath(target, room.path);
    try {
        summary::writeSummaryFile(target, doc);
        // summary is set only after a successful write; a failure goes to failed instead.
        result.summary = target;
    } catch (const Error& e) {
        result.failed.push_back(e.what());
    }
    return result;
}

} // namespace brumalo::roomimport
