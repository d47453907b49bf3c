/*
 * Builds file stamps and compares them. stampOf takes size and modification time from the
 * filesystem and, for files up to kStampReadLimit, an FNV-1a checksum read in 64 KiB blocks.
 * changedSince decides by size first, then by checksum when both stamps have one, and otherwise by
 * modification time.
 */
#include "model/file_stamp.h"

#include "os/os.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace brumalo::model {

namespace {

// FNV-1a, 32 bits, of the whole file; none when it cannot be read.
std::optional<std::uint32_t> checksumOf(const std::filesystem::path& path) {
    os::File file;
    if (file.open(path, os::File::Mode::Read) != 0)
        return std::nullopt;
    std::uint32_t hash = 2166136261u;
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        std::size_t got = 0;
        if (file.read(buf, got) != 0)
            return std::nullopt;
        for (std::size_t i = 0; i < got; ++i)
            hash = (hash ^ buf[i]) * 16777619u;
        // A read that fills less than the buffer ends the loop and yields the hash of every byte
        // read so far.
        if (got < buf.size())
            return hash;
    }
}

} // namespace

FileStamp stampOf(const std::string& path) {
    const std::filesystem::path file = os::pathFromUtf8(path);
    FileStamp stamp;
    std::error_code err;
    const std::uintmax_t size = std::filesystem::file_size(file, err);
    // If either size or time cannot be had, the stamp keeps exists false, and changedSince then
    // reports no change.
    if (err)
        return stamp;
    const auto time = std::filesystem::last_write_time(file, err);
    if (err)
        return stamp;
    stamp.exists = true;
    stamp.size = size;
    stamp.modified = static_cast<std::int64_t>(time.time_since_epoch().count());
    // Above the limit checksum stays empty, so changedSince falls back to comparing modification
    // times.
    if (size <= kStampReadLimit)
        stamp.checksum = checksumOf(file);
    return stamp;
}

bool changedSince(const FileStamp& then, const FileStamp& now) {
    if (!then.exists || !now.exists)
        return false;
    if (then.size != now.size)
        return true;
    if (then.checksum && now.checksum)
        return *then.checksum != *now.checksum;
    return then.modified != now.modified;
}

} // namespace brumalo::model
