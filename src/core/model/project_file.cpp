#include "model/project_file.h"

#include "model/errors.h"
#include "model/text.h"
#include "os/os.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

namespace brumalo::model {

namespace {

// ---- file form ------------------------------------------------------------

struct Encoder {
    RecordBytes& out;
    std::size_t pos = 0;

    void put(std::uint32_t v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            out[pos++] = static_cast<unsigned char>(v >> (8 * k));
    }
    void i16(const char*, const std::int16_t* p, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            put(static_cast<std::uint16_t>(p[k]), 2);
    }
    void i32(const char*, const std::int32_t* p, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            put(static_cast<std::uint32_t>(p[k]), 4);
    }
    void text(const char*, const std::string* p, std::size_t n, std::size_t width) {
        for (std::size_t k = 0; k < n; ++k) {
            const std::string bytes = toCp1251(fixedWidth(p[k], width));
            std::memcpy(&out[pos], bytes.data(), width);
            pos += width;
        }
    }
};

struct Decoder {
    std::span<const unsigned char> in;
    std::size_t pos = 0;

    unsigned char byte() {
        const unsigned char b = pos < in.size() ? in[pos] : 0;
        ++pos;
        return b;
    }
    std::uint32_t get(int bytes) {
        std::uint32_t v = 0;
        for (int k = 0; k < bytes; ++k)
            v |= static_cast<std::uint32_t>(byte()) << (8 * k);
        return v;
    }
    void i16(const char*, std::int16_t* p, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            p[k] = static_cast<std::int16_t>(get(2));
    }
    void i32(const char*, std::int32_t* p, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            p[k] = static_cast<std::int32_t>(get(4));
    }
    void text(const char*, std::string* p, std::size_t n, std::size_t width) {
        for (std::size_t k = 0; k < n; ++k) {
            if (pos + width <= in.size()) {
                // Decoded where it lies, into the memory the field holds.
                assignFromCp1251(
                    p[k], std::string_view(reinterpret_cast<const char*>(in.data() + pos), width));
                pos += width;
                continue;
            }
            std::string bytes(width, '\0');
            for (auto& c : bytes)
                c = static_cast<char>(byte());
            assignFromCp1251(p[k], bytes);
        }
    }
};

// ---- errors ---------------------------------------------------------------

std::string reasonText(int err) {
    if (err == os::kQuotaExceeded)
        return "превышена дисковая квота";
    switch (err) {
    case ENOENT:
        return "файл или папка не найдены";
    case ENOTDIR:
        return "путь не найден";
    case EACCES:
    case EPERM:
        return "нет прав доступа";
    case EISDIR:
        return "это папка, а не файл";
    case ENOSPC:
        return "нет места на диске";
    case EROFS:
        return "диск доступен только для чтения";
    case EIO:
        return "ошибка ввода-вывода";
    case ENAMETOOLONG:
        return "слишком длинное имя файла";
    case EINVAL: // on Windows: a character the system forbids in a name
        return "недопустимое имя файла";
    case ELOOP:
        return "слишком много символических ссылок";
    case EFBIG:
        return "файл слишком велик";
    default:
        return std::strerror(err);
    }
}

[[noreturn]] void failRead(const std::string& path, int err) {
    throw FileError("Не удалось прочитать файл «" + path + "»: " + reasonText(err) + ".");
}

[[noreturn]] void failWrite(const std::string& path, const std::string& reason) {
    throw FileError("Не удалось сохранить файл «" + path + "»: " + reason + ".");
}

[[noreturn]] void failWrite(const std::string& path, int err) {
    failWrite(path, reasonText(err));
}

// A device or other special file is written in place: there is nothing to
// replace it with (and /dev/full must report a full disk, not be replaced).
void writeInPlace(const std::string& path, std::span<const unsigned char> bytes) {
    os::File file;
    if (const int err = file.open(os::pathFromUtf8(path), os::File::Mode::Write))
        failWrite(path, err);
    if (const int err = file.write(bytes))
        failWrite(path, err);
    if (const int err = file.close())
        failWrite(path, err);
}

// Copies the bytes of the file `from` beyond the record to `to`; returns 0 or errno.
int copyTail(const std::filesystem::path& from, os::File& to) {
    os::File old;
    if (const int err = old.open(from, os::File::Mode::Read))
        return err;
    if (const int err = old.seek(kRecordSize))
        return err;
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        std::size_t got = 0;
        if (const int err = old.read(buf, got))
            return err;
        if (const int err = to.write(std::span<const unsigned char>(buf.data(), got)))
            return err;
        if (got < buf.size())
            return 0;
    }
}

// What a save keeps of the file it replaces besides its permissions.
enum class Keep {
    Nothing,
    Tail, // the bytes beyond the record (a project file)
};

// Writes `bytes` to a new file beside `target` and renames it over `target`,
// so that a failure at any step leaves the old file as it was. With `keepOld`
// (a file is there) the new file takes the old one's permissions and, with
// Keep::Tail, after the record the old file's bytes beyond the record: a save
// changes the record and nothing else of the file.
void replaceFile(const std::string& shownPath, const std::filesystem::path& target, bool keepOld,
                 std::span<const unsigned char> bytes, Keep keep) {
    os::Replacement next;
    if (const int err = next.create(target))
        failWrite(shownPath, err);
    if (keepOld)
        if (const int err = next.keepPermissionsOf(target))
            failWrite(shownPath, err);
    if (const int err = next.file().write(bytes))
        failWrite(shownPath, err);
    if (keepOld && keep == Keep::Tail)
        if (const int err = copyTail(target, next.file()))
            failWrite(shownPath, err);
    if (const int err = next.commit())
        failWrite(shownPath, err);
}

// Saves `bytes` to `path` as a project is saved: see writeProjectFile.
void saveWhole(const std::string& path, std::span<const unsigned char> bytes, Keep keep) {
    if (path.empty())
        failWrite(path, ENOENT);
    const std::filesystem::path file = os::pathFromUtf8(path);

    os::Status status;
    if (const int err = os::statusOf(file, status))
        failWrite(path, err);
    switch (status.kind) {
    case os::Kind::Missing:
        replaceFile(path, file, false, bytes, keep);
        return;
    case os::Kind::Folder:
        failWrite(path, EISDIR);
    case os::Kind::Other:
        writeInPlace(path, bytes);
        return;
    case os::Kind::File:
        break;
    }
    // A file marked read-only stays untouched, even for the superuser; so
    // does one the user who started the program may not write.
    if (status.markedReadOnly || !os::writable(file, os::User::Real))
        failWrite(path, "файл доступен только для чтения");
    // Replace the file a symbolic link points to, not the link.
    std::error_code ec;
    std::filesystem::path target = std::filesystem::canonical(file, ec);
    if (ec)
        target = file;
    replaceFile(path, target, true, bytes, keep);
}

} // namespace

RecordBytes encodeRecord(const ProjectRecord& record) {
    RecordBytes out{};
    Encoder enc{out};
    visitFields(record, enc);
    return out;
}

ProjectRecord decodeRecord(std::span<const unsigned char> bytes) {
    ProjectRecord record;
    Decoder dec{bytes};
    visitFields(record, dec);
    return record;
}

namespace {

// Opens `path` for reading into `file`; a missing name, a failure or a folder
// is a FileError naming the file.
void openToRead(const std::string& path, os::File& file) {
    if (path.empty())
        failRead(path, ENOENT);
    if (const int err = file.open(os::pathFromUtf8(path), os::File::Mode::Read))
        failRead(path, err);
    if (file.kind() == os::Kind::Folder)
        failRead(path, EISDIR);
}

} // namespace

ProjectRecord readProjectFile(const std::string& path, std::size_t* length) {
    os::File file;
    openToRead(path, file);
    RecordBytes buf{};
    std::size_t got = 0;
    if (const int err = file.read(buf, got))
        failRead(path, err);
    if (length)
        *length = got;
    return decodeRecord(std::span<const unsigned char>(buf.data(), got));
}

void writeProjectFile(const std::string& path, const ProjectRecord& record) {
    const RecordBytes bytes = encodeRecord(record);
    saveWhole(path, bytes, Keep::Tail);
}

void writeWholeFile(const std::string& path, std::span<const unsigned char> bytes) {
    saveWhole(path, bytes, Keep::Nothing);
}

std::vector<unsigned char> readWholeFile(const std::string& path, std::size_t limit) {
    os::File file;
    openToRead(path, file);
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        std::size_t got = 0;
        if (const int err = file.read(buf, got))
            failRead(path, err);
        if (bytes.size() + got > limit)
            failRead(path, EFBIG);
        bytes.insert(bytes.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(got));
        if (got < buf.size())
            return bytes;
    }
}

std::string shortFileWarning(const std::string& path, std::size_t length) {
    return "Файл «" + path + "» повреждён: его длина " + std::to_string(length) +
           " байт, а запись проекта занимает " + std::to_string(kRecordSize) +
           " байт. Недостающие данные заполнены нулями: числа равны 0, в списках выбраны "
           "первые строки, тексты и наименования пусты. Проверьте проект перед сохранением.";
}

void LoadProject(ProjectDocument& project, std::string* warning) {
    if (warning)
        warning->clear();
    if (project.CurrentFileName == UntitledName) {
        resetRecord(project.Record);
    } else {
        std::size_t length = kRecordSize;
        project.Record = readProjectFile(project.CurrentFileName, &length);
        if (warning && length < kRecordSize)
            *warning = shortFileWarning(project.CurrentFileName, length);
    }
}

void SaveProject(ProjectDocument& project) {
    if (project.CurrentFileName != UntitledName) {
        writeProjectFile(project.CurrentFileName, project.Record);
        project.IsDirty = false;
    }
}

std::string fileErrorReason(int err) {
    return reasonText(err);
}

std::vector<std::optional<std::string>> writeProjectFiles(const std::vector<ProjectWrite>& writes) {
    // Each file is written whole (a new file synced to the disk, then renamed
    // over the old one); most of that time is the disk's, so a few files are
    // written at once.
    constexpr std::size_t kWritersAtOnce = 8;
    std::vector<std::optional<std::string>> failures(writes.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t k; (k = next++) < writes.size();) {
            try {
                writeProjectFile(writes[k].path, *writes[k].record);
            } catch (const Error& e) {
                failures[k] = e.what(); // names the file and the cause
            } catch (const std::exception& e) {
                failures[k] = "Не удалось сохранить файл «" + writes[k].path + "»: " + e.what();
            }
        }
    };
    const std::size_t helpers =
        std::min<std::size_t>(kWritersAtOnce, writes.size()) - (writes.empty() ? 0 : 1);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break; // the ones running (and this thread) write the rest
        }
    }
    work();
    for (std::thread& t : threads)
        t.join();
    return failures;
}

void makeFolder(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(os::pathFromUtf8(folder), ec);
    if (ec)
        throw FileError("Не удалось создать папку «" + folder +
                        "»: " + reasonText(ec.default_error_condition().value()) + ".");
}

} // namespace brumalo::model
