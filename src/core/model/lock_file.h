#pragma once
// Lock files: who has a document open, told to every program that opens the
// same file from a shared folder.
//
// A document's lock lies beside it under the name the office suites use,
// ".~lock.<file name>#" (".~lock.Офис 101.rcf#" for "Офис 101.rcf"). It is a
// short UTF-8 text of our own, one "key=value" line each, in this order:
//
//   Brumalo lock 1                     the format and its version
//   user=ivanov                        the holder's login name (may be empty)
//   host=pc-12                         the holder's computer (may be empty)
//   pid=12345                          the holder's process id, decimal
//   since=2026-12-14T10:38:08Z         when it was taken, UTC to the second
//
// every line ending in "\n", nothing before or after. Anything else is a
// damaged lock: the reader does not guess at its meaning.
//
// Whether a lock stops anyone (inspectLock):
//   no lock file                  → Free
//   our own (same host and pid)   → Ours: the same file opened again here
//   this host, process gone       → Stale: taken over without a question
//   another running process here,
//   or any process of another
//   computer (we cannot tell)     → Held, with its owner
//   a lock that cannot be read    → Damaged: held by someone unknown. It is
//                                   asked about as a held lock is, because a
//                                   lock written by a newer version of the
//                                   program, or by one we do not know, may
//                                   well stand for someone who is editing the
//                                   file; the person who opens it decides.
//   a folder we cannot write      → Skipped: no lock can be left there, and a
//                                   document there cannot be saved over
//                                   anyway; the file opens as usual.
//
// A lock is written whole (os::Replacement) and removed on release only while
// it still names its holder, so a lock another program took over stays.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace brumalo::model {

// The first line of a lock file, with the version of its format.
inline constexpr std::string_view kLockHeader = "Brumalo lock 1";
// A lock file longer than this is not one of ours (bytes).
inline constexpr std::size_t kLockLimit = 4096;

struct LockOwner {
    std::string user;       // login name, UTF-8
    std::string host;       // computer name, UTF-8
    std::uint64_t pid = 0;  // process id on `host`
    std::int64_t since = 0; // when the lock was taken: seconds since 1970-01-01 UTC
    bool operator==(const LockOwner&) const = default;
};

// The running program, as its locks name it, taken now.
[[nodiscard]] LockOwner currentOwner();

// ".~lock.<file name>#" beside the document `documentPath` (UTF-8).
[[nodiscard]] std::string lockPathOf(const std::string& documentPath);

// The lock file's text, and back. parseLock gives nothing for a text that is
// not exactly of the format above (a name with a line break or a NUL cannot
// be written, and printLock drops such characters).
[[nodiscard]] std::string printLock(const LockOwner& owner);
[[nodiscard]] std::optional<LockOwner> parseLock(std::string_view text);

// "2026-12-14T10:38:08Z" for seconds since 1970 UTC, and back (nothing for
// any other text or an impossible date).
[[nodiscard]] std::string utcText(std::int64_t seconds);
[[nodiscard]] std::optional<std::int64_t> parseUtcText(std::string_view text);

enum class LockState { Free, Ours, Stale, Held, Damaged, Skipped };

struct LockCheck {
    LockState state = LockState::Free;
    std::optional<LockOwner> owner; // Ours, Stale, Held: who the lock names
};

// Whose the lock of `documentPath` is, seen by `me`.
[[nodiscard]] LockCheck inspectLock(const std::string& documentPath, const LockOwner& me);

// The lock a document holds on its file while it is open. Released when
// destroyed.
class LockFile {
public:
    LockFile() = default;
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Writes `me` as the lock of `documentPath` over whatever lock is there
    // (the caller asked inspectLock first). Returns 0 or errno; the lock is
    // held only after 0. A lock held before is released first.
    [[nodiscard]] int take(const std::string& documentPath, const LockOwner& me);
    // Removes the lock file while it still names this holder; nothing held
    // afterwards.
    void release();

    [[nodiscard]] bool held() const { return !m_document.empty(); }
    // The document whose lock is held ("" when none).
    [[nodiscard]] const std::string& document() const { return m_document; }

private:
    std::string m_document;
    LockOwner m_owner;
};

} // namespace brumalo::model
