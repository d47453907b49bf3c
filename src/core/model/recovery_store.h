#pragma once
// Recovery copies: what the program keeps of a document with unsaved changes,
// so that a crash loses no more than the last few seconds of work.
//
// Data flow: while a document is changed the program writes a copy of its
// content (a project's 1236-byte record, a summary's file text) with the
// document's own path into the recovery folder of the user's data folder,
// never beside the user's file; saving or closing the document removes the
// copy. At the next start the copies whose program no longer runs are listed
// for the user to recover or delete.
//
// One copy is one file "<pid>-<n>-<host>.recovery": the process id and the
// computer of the program that wrote it, and the document's number in that
// program, so that two programs running at once (on one computer, or on two
// sharing a roaming profile) never write the same file. Its form: a text
// header of "key<TAB>value" lines in UTF-8, then the content bytes as they are:
//
//   Brumalo recovery 1
//   kind<TAB>project            (or "summary")
//   path<TAB>/home/ana/офис.rcf (empty while the document is untitled;
//                                "\\", "\t", "\n", "\r" escaped)
//   saved<TAB>1797250000        (seconds since 1970-01-01 UTC)
//   pid<TAB>4242
//   host<TAB>ana-laptop
//   size<TAB>1236               (bytes of content)
//   crc32<TAB>0c2d5e1f          (CRC-32 of every byte before this line and
//                                of the content)
//   <content>
//
// A copy that does not read so (cut short, a changed byte, another version)
// is damaged: it is never opened, only offered for deletion with its reason.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::model {

// The name of the folder of recovery copies in the user's data folder.
inline constexpr std::string_view kRecoveryFolderName = "recovery";
// The ending of a recovery copy's file name.
inline constexpr std::string_view kRecoveryExtension = ".recovery";
// The header's first line without the version, and the version written.
inline constexpr std::string_view kRecoveryMagic = "Brumalo recovery";
inline constexpr int kRecoveryVersion = 1;

enum class RecoveryKind {
    Project, // content: the project's record in its file form
    Summary, // content: the summary's file text
};

struct RecoveryCopy {
    RecoveryKind kind = RecoveryKind::Project;
    // The document's own file (UTF-8), none while it is untitled.
    std::optional<std::string> path;
    // When the copy was written, seconds since 1970-01-01 UTC.
    std::int64_t savedAt = 0;
    // The program that wrote it: its process id and its computer's name.
    std::uint64_t pid = 0;
    std::string host;
    std::vector<unsigned char> content;
    bool operator==(const RecoveryCopy&) const = default;
};

// The bytes of a copy's file.
[[nodiscard]] std::vector<unsigned char> encodeRecoveryCopy(const RecoveryCopy& copy);
// A copy from its file's bytes. Throws DataError with the reason (in Russian)
// of a damaged one: not a recovery copy, a later version, a damaged header,
// cut short, a checksum that does not match, a project record of another size.
[[nodiscard]] RecoveryCopy decodeRecoveryCopy(std::span<const unsigned char> bytes);

// The file name of the copy of document `number` of program `pid` on `host`.
// The host's name keeps its letters, digits, "-" and "_" only.
[[nodiscard]] std::string recoveryFileName(std::uint64_t pid, std::string_view host, int number);

// Writes the copy to `folder`/`fileName` whole or not at all, making the
// folder first. Throws FileError naming the file and the cause.
void writeRecoveryCopy(const std::string& folder, const std::string& fileName,
                       const RecoveryCopy& copy);
// Removes a copy's file (UTF-8 path); false when it is there and could not be
// removed.
bool removeRecoveryCopy(const std::string& file);

// A copy left by a program that no longer runs.
struct RecoveryEntry {
    std::string file;                 // the copy's file (UTF-8)
    std::optional<RecoveryCopy> copy; // none when damaged
    std::string problem;              // why it cannot be recovered ("" when it can)
    std::int64_t fileTime = 0;        // the file's time, seconds since 1970 (for a damaged copy)
};

// Whether the program with this id runs on this computer (os::processRunning).
using ProcessProbe = std::function<bool(std::uint64_t pid)>;

// The copies in `folder` that are left over: those of this computer (`host`)
// whose program no longer runs, and those of another computer sharing the
// folder (a roaming profile), whose program cannot be asked. The file name
// tells the owner, so a damaged copy is sorted the same way. Newest first
// (the time saved, for a damaged copy the file's time). A folder that does
// not exist or cannot be read lists nothing.
[[nodiscard]] std::vector<RecoveryEntry> leftoverRecoveryCopies(const std::string& folder,
                                                                std::string_view host,
                                                                const ProcessProbe& running);

} // namespace brumalo::model
