/*
 * Writes, reads and judges the small text files that mark a document as open by one running
 * program. printLock and parseLock turn a LockOwner into the lock text and back, with parseLock
 * refusing anything but the exact format. inspectLock reads the lock beside a document through
 * readLock and parseLock, then sorts it by comparing its host and pid with the caller's. LockFile
 * keeps the document path and owner of the lock it wrote; take releases any earlier lock, commits
 * the new one and only then records them, and release removes the file only while it still names
 * that host and pid.
 */
#include "model/lock_file.h"

#include "os/os.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <system_error>
#include <vector>

namespace brumalo::model {

namespace {

// A name as a lock line can hold it: without line breaks and NULs.
std::string oneLine(std::string_view text) {
    std::string out;
    // Dropping these keeps each name on its one line, so parseLock reads printLock's text back.
    for (const char c : text)
        if (c != '\n' && c != '\r' && c != '\0')
            out += c;
    return out;
}

// The value of the line "key=value" at `at` (moved past its "\n"; the value
// may be empty); nothing when the line is not that.
std::optional<std::string_view> takeLine(std::string_view text, std::size_t& at,
                                         std::string_view key) {
    // A line without its "\n" is refused, so a text cut short in its last line is damaged.
    const std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // The line must be longer than the key, so "user=" passes with an empty value; "pid=12" with
    // key "pid" gives "12".
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != '=')
        return std::nullopt;
    line.remove_prefix(key.size() + 1);
    // A CRLF-ended line keeps its "\r" in the value and is refused here, as is an embedded NUL.
    if (line.find('\r') != std::string_view::npos || line.find('\0') != std::string_view::npos)
        return std::nullopt;
    return line;
}

// A number of exactly `width` decimal digits at `at` of `text`.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t width) {
    // Callers check the text's length first; at most four digits are read, so the value cannot
    // overflow int.
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Reads the lock file `path`: 0 and its text, or errno (EFBIG for one longer
// than kLockLimit).
int readLock(const std::filesystem::path& path, std::string& text) {
    os::File file;
    if (const int err = file.open(path, os::File::Mode::Read))
        return err;
    if (file.kind() != os::Kind::File)
        return EINVAL;
    // One byte beyond the limit lets a file longer than kLockLimit show up as got > kLockLimit
    // instead of being read cut off.
    std::vector<unsigned char> buf(kLockLimit + 1);
    std::size_t got = 0;
    if (const int err = file.read(buf, got))
        return err;
    if (got > kLockLimit)
        return EFBIG;
    text.assign(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(got));
    return 0;
}

} // namespace

LockOwner currentOwner() {
    using namespace std::chrono;
    return {os::userName(), os::hostName(), os::processId(),
            duration_cast<seconds>(system_clock::now().time_since_epoch()).count()};
}

std::string lockPathOf(const std::string& documentPath) {
    const std::filesystem::path document = os::pathFromUtf8(documentPath);
    const std::string name = ".~lock." + os::utf8Of(document.filename()) + "#";
    return os::utf8Of(document.parent_path() / os::pathFromUtf8(name));
}

std::string utcText(std::int64_t seconds) {
    using namespace std::chrono;
    // Flooring to whole days keeps the time of day in [0, 86400): -1 gives 1969-12-31T23:59:59Z,
    // 86399 gives 1970-01-01T23:59:59Z.
    const sys_seconds at{std::chrono::seconds(seconds)};
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    std::array<char, 40> out{};
    std::snprintf(out.data(), out.size(), "%04d-%02u-%02uT%02d:%02d:%02dZ", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()));
    return out.data();
}

std::optional<std::int64_t> parseUtcText(std::string_view text) {
    // "YYYY-MM-DDTHH:MM:SSZ": 20 characters, the separators in place.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const auto y = digits(text, 0, 4), mo = digits(text, 5, 2), d = digits(text, 8, 2);
    const auto h = digits(text, 11, 2), mi = digits(text, 14, 2), s = digits(text, 17, 2);
    // Hours, minutes and seconds out of range, a leap second 60 among them, are refused; day and
    // month are checked below.
    if (!y || !mo || !d || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 59)
        return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{year(*y), month(unsigned(*mo)), day(unsigned(*d))};
    if (!date.ok())
        return std::nullopt;
    // Days since 1970 in seconds plus the time of day: "1970-01-02T00:00:01Z" gives 86400 + 1 =
    // 86401.
    return sys_days(date).time_since_epoch() / std::chrono::seconds(1) + *h * 3600 + *mi * 60 + *s;
}

std::string printLock(const LockOwner& owner) {
    return std::string(kLockHeader) + "\nuser=" + oneLine(owner.user) +
           "\nhost=" + oneLine(owner.host) + "\npid=" + std::to_string(owner.pid) +
           "\nsince=" + utcText(owner.since) + "\n";
}

std::optional<LockOwner> parseLock(std::string_view text) {
    const std::string header = std::string(kLockHeader) + "\n";
    if (text.substr(0, header.size()) != header)
        return std::nullopt;
    std::size_t at = header.size();
    LockOwner owner;
    const auto user = takeLine(text, at, "user");
    if (!user)
        return std::nullopt;
    const auto host = takeLine(text, at, "host");
    if (!host)
        return std::nullopt;
    const auto pid = takeLine(text, at, "pid");
    // Digits only, so signs and blanks fail; an empty pid fails from_chars, 20 digits above the
    // uint64 range fail as out of range, and pid 0 is refused.
    if (!pid || pid->size() > 20 || pid->find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const auto [end, err] = std::from_chars(pid->data(), pid->data() + pid->size(), owner.pid);
    if (err != std::errc() || end != pid->data() + pid->size() || owner.pid == 0)
        return std::nullopt;
    const auto since = takeLine(text, at, "since");
    if (!since)
        return std::nullopt;
    const auto seconds = parseUtcText(*since);
    if (!seconds || at != text.size())
        return std::nullopt;
    owner.user = *user;
    owner.host = *host;
    owner.since = *seconds;
    return owner;
}

LockCheck inspectLock(const std::string& documentPath, const LockOwner& me) {
    const std::filesystem::path document = os::pathFromUtf8(documentPath);
    const std::filesystem::path folder =
        document.has_parent_path() ? document.parent_path() : std::filesystem::path(".");
    // An unwritable folder is judged before any lock is read, so a lock there is never reported.
    if (!os::writable(folder))
        return {LockState::Skipped, std::nullopt};
    const std::filesystem::path lock = os::pathFromUtf8(lockPathOf(documentPath));
    os::Status status;
    // Only a lock seen as missing is free; when its status cannot be had, the read below fails and
    // the lock counts as damaged.
    if (os::statusOf(lock, status) == 0 && status.kind == os::Kind::Missing)
        return {LockState::Free, std::nullopt};
    std::string text;
    if (readLock(lock, text) != 0)
        return {LockState::Damaged, std::nullopt};
    std::optional<LockOwner> owner = parseLock(text);
    if (!owner)
        return {LockState::Damaged, std::nullopt};
    // A computer without a name cannot be told from another one.
    const bool thisHost = !owner->host.empty() && owner->host == me.host;
    if (thisHost && owner->pid == me.pid)
        return {LockState::Ours, std::move(owner)};
    // processRunning is given no host, so it is asked only about a lock of this computer.
    if (thisHost && !os::processRunning(owner->pid))
        return {LockState::Stale, std::move(owner)};
    return {LockState::Held, std::move(owner)};
}

LockFile::~LockFile() {
    release();
}

int LockFile::take(const std::string& documentPath, const LockOwner& me) {
    // Any lock held for another document goes first, so one LockFile holds at most one lock.
    release();
    const std::string text = printLock(me);
    os::Replacement next;
    if (const int err = next.create(os::pathFromUtf8(lockPathOf(documentPath))))
        return err;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (const int err = next.file().write({bytes, text.size()}))
        return err;
    if (const int err = next.commit())
        return err;
    // Out of the way in file listings where a leading "." does not hide it
    // (Windows); a lock that stays visible works all the same.
    (void)os::markHidden(os::pathFromUtf8(lockPathOf(documentPath)));
    // Recorded only after the commit, so any error above leaves held() false.
    m_document = documentPath;
    m_owner = me;
    return 0;
}

void LockFile::release() {
    if (m_document.empty())
        return;
    const std::filesystem::path lock = os::pathFromUtf8(lockPathOf(m_document));
    // Cleared first, so every way out, a failed read included, leaves nothing held.
    m_document.clear();
    std::string text;
    if (readLock(lock, text) != 0)
        return;
    const std::optional<LockOwner> owner = parseLock(text);
    // Host and pid alone decide; a lock another program took over names another pid or host and
    // stays.
    if (owner && owner->host == m_owner.host && owner->pid == m_owner.pid) {
        std::error_code ignored; // a lock left behind is taken over as stale next time
        std::filesystem::remove(lock, ignored);
    }
}

} // namespace brumalo::model
