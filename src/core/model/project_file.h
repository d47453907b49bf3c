#pragma once
// The project file: one ProjectRecord in its 1236-byte file form, no header.
// Fields in record order without padding, integers little-endian two's
// complement, text in Windows-1251 padded with spaces to its width.
//
// Reading takes the first 1236 bytes (a shorter file reads its missing bytes
// as zero) and checks nothing: whether the values can be shown is decided by
// whoever shows them. Writing never leaves a half-written project: the record
// goes to a temporary file in the same folder, followed by the old file's bytes
// beyond the record, which then replaces the old file with its permissions.

#include "model/app_state.h"
#include "model/project_record.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brumalo::model {

using RecordBytes = std::array<unsigned char, kRecordSize>;

[[nodiscard]] RecordBytes encodeRecord(const ProjectRecord& record);
// Bytes beyond the span's end read as zero; bytes beyond 1236 are ignored.
[[nodiscard]] ProjectRecord decodeRecord(std::span<const unsigned char> bytes);

// Throw FileError with a description naming the file and the cause.
// `length`, when given, gets the number of bytes the file gave: less than
// kRecordSize for a file cut short.
[[nodiscard]] ProjectRecord readProjectFile(const std::string& path, std::size_t* length = nullptr);
void writeProjectFile(const std::string& path, const ProjectRecord& record);

// One record to be written to its file.
struct ProjectWrite {
    std::string path;
    const ProjectRecord* record;
};
// Writes each record to its file as writeProjectFile does, several files at
// once (the time is mostly the disk's sync of each file). Every path names a
// different file. Returns, in order, why each write failed (naming the
// file), none where it was written.
[[nodiscard]] std::vector<std::optional<std::string>>
writeProjectFiles(const std::vector<ProjectWrite>& writes);

// Writes `bytes` as the whole new content of `path` the way a project is
// saved (a new file renamed over the old one, which keeps its permissions;
// the target of a symbolic link replaced; a read-only file refused; a device
// written in place), without keeping anything of the old content. Throws
// FileError as writeProjectFile.
void writeWholeFile(const std::string& path, std::span<const unsigned char> bytes);
// All the bytes of `path`; throws FileError naming the file and the cause,
// also for a file longer than `limit` bytes.
[[nodiscard]] std::vector<unsigned char> readWholeFile(const std::string& path, std::size_t limit);

// Makes `folder` and the folders above it that are missing; throws FileError
// naming the folder and the cause.
void makeFolder(const std::string& folder);

// The one warning of a project file shorter than a record: its length, and
// that the missing fields read as zeros (numbers 0, lists their first entry,
// texts and names empty).
[[nodiscard]] std::string shortFileWarning(const std::string& path, std::size_t length);

// If CurrentFileName is UntitledName, resets the record; otherwise reads it
// from that file. IsDirty is left alone. On a read failure (FileError) the
// record is left unchanged. A file that read but is shorter than a record
// puts its shortFileWarning into `warning` (when given; otherwise it is
// cleared).
void LoadProject(ProjectDocument& project, std::string* warning = nullptr);

// Unless CurrentFileName is UntitledName, writes the record to that file and
// clears IsDirty. On a write failure (FileError) the record, IsDirty and the
// old file are left unchanged.
void SaveProject(ProjectDocument& project);

// The cause of a failed file operation (an errno value) as the program's
// messages word it: "нет места на диске", "нет прав доступа"…
[[nodiscard]] std::string fileErrorReason(int err);

} // namespace brumalo::model
