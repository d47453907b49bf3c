/*
 * Writes, reads and lists recovery copies. encodeRecoveryCopy writes the header lines, seals them
 * and the content with one CRC-32 and appends the content; decodeRecoveryCopy reads the same
 * fields in the same order and throws DataError at the first one that does not read.
 * recoveryFileName builds the "<pid>-<n>-<host>" name that ownerOf parses back, so
 * leftoverRecoveryCopies can pass over a copy of a program still running on this computer without
 * opening it. Every other regular file with the extension and no leading dot is read and listed,
 * damaged or not, newest first.
 */
#include "model/recovery_store.h"

#include "model/errors.h"
#include "model/project_file.h"
#include "model/project_record.h"
#include "model/text.h"
#include "os/os.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace brumalo::model {

namespace {

// A copy is read whole; a summary of a thousand rooms is some 100 KB.
constexpr std::size_t kLongestCopy = 64u << 20;

// CRC-32 (IEEE 802.3, reflected, polynomial 0xEDB88320), the checksum of zip and PNG.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    // Each entry is the CRC of the single byte n after its eight shift steps, so crc32 can then
    // take a whole byte per lookup.
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// Continues a CRC-32 over more bytes (start with 0).
std::uint32_t crc32(std::uint32_t crc, std::span<const unsigned char> bytes) {
    // Inverting on entry and on return lets a result be passed back in: crc32(crc32(0, a), b) is
    // the CRC of a followed by b, which is how the header and the content are checksummed without
    // joining them.
    crc = ~crc;
    for (const unsigned char b : bytes)
        crc = kCrcTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// A view of the text's bytes; no copy is made.
std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Only a text that is wholly a number reads. For example "12x" stops at "x", fails the end check
// and gives none; an empty text gives none. `base` 16 reads the checksum's hex digits.
template <typename T> std::optional<T> number(std::string_view text, int base = 10) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// [[noreturn]] lets the decoding lambdas and branches go on after a call without a return value.
// The reason gets a fixed prefix and a closing period.
[[noreturn]] void damaged(const std::string& why) {
    throw DataError("Копия повреждена: " + why + ".");
}

// The host's name as a file name keeps it: ASCII letters, digits, "-" and "_".
std::string hostPart(std::string_view host) {
    std::string out;
    for (const char c : host) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        out += plain ? c : '_';
    }
    return out.substr(0, 64);
}

// The owner a copy's file name gives: its process id and the host part.
struct Owner {
    std::uint64_t pid = 0;
    std::string host;
};

// Only the first two dashes split the name, so the host may hold more:
// "4242-3-ana-laptop.recovery" gives pid 4242 and host "ana-laptop". The document number must read
// as a number but is not kept. Any other form gives none.
std::optional<Owner> ownerOf(std::string_view name) {
    if (!name.ends_with(kRecoveryExtension))
        return std::nullopt;
    name.remove_suffix(kRecoveryExtension.size());
    const std::size_t first = name.find('-');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = name.find('-', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto pid = number<std::uint64_t>(name.substr(0, first));
    const auto counter = number<int>(name.substr(first + 1, second - first - 1));
    if (!pid || !counter)
        return std::nullopt;
    return Owner{*pid, std::string(name.substr(second + 1))};
}

// Seconds since the epoch in system time. When the time cannot be read the result is 0, which
// sorts such a copy as the oldest.
std::int64_t fileTimeOf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(file, ec);
    if (ec)
        return 0;
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::file_clock::to_sys(time).time_since_epoch())
        .count();
}

} // namespace

// The line order must match the order of decodeRecoveryCopy's field calls. An untitled document
// writes an empty path.
std::vector<unsigned char> encodeRecoveryCopy(const RecoveryCopy& copy) {
    std::string head = std::string(kRecoveryMagic) + ' ' + std::to_string(kRecoveryVersion) + '\n';
    head +=
        std::string("kind\t") + (copy.kind == RecoveryKind::Project ? "project" : "summary") + '\n';
    head += "path\t" + escapeField(copy.path.value_or(std::string())) + '\n';
    head += "saved\t" + std::to_string(copy.savedAt) + '\n';
    head += "pid\t" + std::to_string(copy.pid) + '\n';
    head += "host\t" + escapeField(copy.host) + '\n';
    head += "size\t" + std::to_string(copy.content.size()) + '\n';
    // The CRC covers the header up to and including the size line, then the content. The crc32
    // line itself is added afterwards and so is not covered.
    const std::uint32_t crc = crc32(crc32(0, bytesOf(head)), copy.content);
    // Eight lowercase, zero-padded hex digits and the terminating NUL.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(crc));
    head += std::string("crc32\t") + hex + '\n';
    std::vector<unsigned char> out(head.begin(), head.end());
    out.insert(out.end(), copy.content.begin(), copy.content.end());
    return out;
}

RecoveryCopy decodeRecoveryCopy(std::span<const unsigned char> bytes) {
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t pos = 0;
    // The next header line without its end; none when the bytes end first.
    auto line = [&]() -> std::optional<std::string_view> {
        const std::size_t end = all.find('\n', pos);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view text = all.substr(pos, end - pos);
        pos = end + 1;
        return text;
    };
    const auto first = line();
    const std::string magic = std::string(kRecoveryMagic) + ' ';
    if (!first || !first->starts_with(magic))
        throw DataError("Это не копия для восстановления программы.");
    const auto version = number<int>(first->substr(magic.size()));
    if (!version)
        damaged("не читается номер версии");
    // Only a version above the one written here is refused; others are read with this layout.
    if (*version > kRecoveryVersion)
        throw DataError("Копия записана более новой версией программы (версия формата " +
                        std::to_string(*version) + ").");

    // The fields in their order; each line "key<TAB>value".
    auto field = [&](std::string_view key) -> std::string_view {
        const auto text = line();
        if (!text)
            damaged("заголовок обрезан");
        if (!text->starts_with(key) || text->size() <= key.size() || (*text)[key.size()] != '\t')
            damaged("в заголовке нет поля «" + std::string(key) + "»");
        return text->substr(key.size() + 1);
    };
    RecoveryCopy copy;
    const std::string_view kind = field("kind");
    if (kind == "project")
        copy.kind = RecoveryKind::Project;
    else if (kind == "summary")
        copy.kind = RecoveryKind::Summary;
    else
        damaged("неизвестный вид документа «" + std::string(kind) + "»");
    const auto path = unescapeField(field("path"));
    if (!path)
        damaged("путь к файлу не читается");
    // An empty path reads as untitled, the reverse of value_or in the encoder.
    if (!path->empty())
        copy.path = *path;
    const auto saved = number<std::int64_t>(field("saved"));
    const auto pid = number<std::uint64_t>(field("pid"));
    const auto host = unescapeField(field("host"));
    const auto size = number<std::uint64_t>(field("size"));
    if (!saved || !pid || !host || !size)
        damaged("поле заголовка не читается");
    copy.savedAt = *saved;
    copy.pid = *pid;
    copy.host = *host;
    // `pos` here is just past the size line, the same span the encoder checksummed.
    const std::size_t checked = pos; // the bytes the checksum covers before its line
    const std::string_view crcText = field("crc32");
    const auto crc = number<std::uint32_t>(crcText, 16);
    // Exactly eight hex digits; a shorter number that would still read is refused.
    if (!crc || crcText.size() != 8)
        damaged("контрольная сумма не читается");
    // `pos` never passes the end, because line() only advances past a '\n' it found. The content
    // must then be exactly `size` bytes, neither fewer nor more.
    const std::size_t rest = bytes.size() - pos;
    if (rest < *size)
        damaged("файл обрезан (" + std::to_string(rest) + " байт данных из " +
                std::to_string(*size) + ")");
    if (rest > *size)
        damaged("после данных " + std::to_string(rest - *size) + " лишних байт");
    const auto content = bytes.subspan(pos);
    // Recomputed the same way as in the encoder, header span first, then content.
    if (crc32(crc32(0, bytes.first(checked)), content) != *crc)
        damaged("контрольная сумма не сходится");
    // A project's content must be one record of kRecordSize bytes; a summary may be of any length.
    if (copy.kind == RecoveryKind::Project && content.size() != kRecordSize)
        damaged("запись проекта занимает " + std::to_string(content.size()) + " байт, а не " +
                std::to_string(kRecordSize));
    copy.content.assign(content.begin(), content.end());
    return copy;
}

// For example pid 4242, document 3 and host "ana.laptop" give "4242-3-ana_laptop.recovery".
std::string recoveryFileName(std::uint64_t pid, std::string_view host, int number) {
    return std::to_string(pid) + '-' + std::to_string(number) + '-' + hostPart(host) +
           std::string(kRecoveryExtension);
}

void writeRecoveryCopy(const std::string& folder, const std::string& fileName,
                       const RecoveryCopy& copy) {
    makeFolder(folder);
    writeWholeFile(os::utf8Of(os::pathFromUtf8(folder) / os::pathFromUtf8(fileName)),
                   encodeRecoveryCopy(copy));
}

// std::filesystem::remove reports no error for a file that is already gone, so that case returns
// true.
bool removeRecoveryCopy(const std::string& file) {
    std::error_code ec;
    std::filesystem::remove(os::pathFromUtf8(file), ec);
    return !ec;
}

std::vector<RecoveryEntry> leftoverRecoveryCopies(const std::string& folder, std::string_view host,
                                                  const ProcessProbe& running) {
    std::vector<RecoveryEntry> found;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list.
    std::filesystem::directory_iterator it(os::pathFromUtf8(folder), ec);
    if (ec)
        return found;
    // Compared in the sanitized form, since that is what file names hold.
    const std::string ownHost = hostPart(host);
    // An error while stepping ends the listing but keeps what was found so far.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const std::string name = os::utf8Of(it->path().filename());
        // A temporary file of a copy being written, or anything not ours.
        if (!name.ends_with(kRecoveryExtension) || name.starts_with("."))
            continue;
        std::error_code kindError;
        if (!it->is_regular_file(kindError))
            continue;
        const std::optional<Owner> owner = ownerOf(name);
        // A copy is skipped only when its name parses, its host matches and its process still
        // runs. An unparsable name or another computer's copy is listed.
        if (owner && owner->host == ownHost && running(owner->pid))
            continue;
        RecoveryEntry entry;
        entry.file = os::utf8Of(it->path());
        entry.fileTime = fileTimeOf(it->path());
        try {
            // The read stops at kLongestCopy. An Error thrown while reading or decoding becomes
            // the entry's problem, and `copy` stays empty.
            entry.copy = decodeRecoveryCopy(readWholeFile(entry.file, kLongestCopy));
        } catch (const Error& e) {
            entry.problem = e.what();
        }
        found.push_back(std::move(entry));
    }
    // A copy that decoded sorts by the time saved inside it; a damaged one sorts by its file's
    // time.
    auto timeOf = [](const RecoveryEntry& e) { return e.copy ? e.copy->savedAt : e.fileTime; };
    std::stable_sort(found.begin(), found.end(),
                     [&](const RecoveryEntry& a, const RecoveryEntry& b) {
                         // Newest first. Equal times fall back to the file path in ascending
                         // order, so the order does not depend on the directory's.
                         return timeOf(a) != timeOf(b) ? timeOf(a) > timeOf(b) : a.file < b.file;
                     });
    return found;
}

} // namespace brumalo::model
