#pragma once
// What a document's file looked like when the program last read or wrote it,
// so that a Save can tell whether another program changed it meanwhile.
//
// A stamp is the file's size, its modification time and a checksum of its
// bytes (a project is 1236 bytes, a summary a few kilobytes: reading them
// again costs nothing). The file counts as changed when its size or its bytes
// differ; a new modification time over the same bytes (a copy put back, a
// touch) loses nothing when overwritten and is no change. A file too large
// to read for a checksum is compared by size and time.

#include <cstdint>
#include <optional>
#include <string>

namespace brumalo::model {

// Files up to this size get a checksum (bytes).
inline constexpr std::uint64_t kStampReadLimit = 4 * 1024 * 1024;

struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;                // bytes
    std::int64_t modified = 0;             // modification time, in the file clock's ticks
    std::optional<std::uint32_t> checksum; // FNV-1a of the bytes; none: not read
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file `path` (UTF-8) now. A file that cannot be examined
// counts as missing; one that cannot be read has no checksum.
[[nodiscard]] FileStamp stampOf(const std::string& path);

// Whether the file stamped `then` is another now. A file that was not there
// then, or is gone now, has not changed: writing it loses nothing.
[[nodiscard]] bool changedSince(const FileStamp& then, const FileStamp& now);

} // namespace brumalo::model
