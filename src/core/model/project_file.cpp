#include "model/project_file.h"

#include "model/posix_file.h"

#include "model/errors.h"
#include "model/text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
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
            std::string bytes(width, '\0');
            for (auto& c : bytes)
                c = static_cast<char>(byte());
            p[k] = fromCp1251(bytes);
        }
    }
};

// ---- errors ---------------------------------------------------------------

std::string reasonText(int err) {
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
    case EDQUOT:
        return "превышена дисковая квота";
    case EROFS:
        return "диск доступен только для чтения";
    case EIO:
        return "ошибка ввода-вывода";
    case ENAMETOOLONG:
        return "слишком длинное имя файла";
    case ELOOP:
        return "слишком много символических ссылок";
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

// Copies the bytes of `from` beyond the record to `to`; returns 0 or errno.
int copyTail(int from, int to) {
    if (::lseek(from, static_cast<off_t>(kRecordSize), SEEK_SET) < 0)
        return errno;
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        const ssize_t n = ::read(from, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (const int err = writeAll(to, buf.data(), static_cast<std::size_t>(n)))
            return err;
    }
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A device or other special file is written in place: there is nothing to
// replace it with (and /dev/full must report a full disk, not be replaced).
void writeInPlace(const std::string& path, const RecordBytes& bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0)
        failWrite(path, errno);
    if (const int err = writeAll(fd.get(), bytes.data(), bytes.size()))
        failWrite(path, err);
    if (const int err = fd.close())
        failWrite(path, err);
}

// Writes the record (and the old file's tail) to a new file beside `target`
// and renames it over `target`. `old` is the old file's status, or null.
void replaceFile(const std::string& shownPath, const std::string& target, const struct stat* old,
                 const RecordBytes& bytes) {
    std::random_device rd;
    std::string temp;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
        temp =
            folderOf(target) + "/." + baseNameOf(target) + ".tmp" + std::to_string(rd() % 1000000);
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw < 0 && errno != EEXIST)
            failWrite(shownPath, errno);
    }
    if (raw < 0)
        failWrite(shownPath, EEXIST);
    Fd fd(raw);
    auto fail = [&](int err) {
        ::unlink(temp.c_str());
        failWrite(shownPath, err);
    };
    if (old != nullptr) {
        // Keep the old file's permissions and, where allowed, its owner.
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0)
            fail(errno);
        if (::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
            // Not permitted for an ordinary user on another's file; the
            // permissions already match, which is what matters here.
        }
    }
    if (const int err = writeAll(fd.get(), bytes.data(), bytes.size()))
        fail(err);
    if (old != nullptr) {
        Fd src(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
        if (src.get() < 0)
            fail(errno);
        if (const int err = copyTail(src.get(), fd.get()))
            fail(err);
    }
    if (::fsync(fd.get()) != 0)
        fail(errno);
    if (const int err = fd.close())
        fail(err);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        fail(errno);
    // Make the rename itself durable; a failure here loses nothing.
    Fd dir(::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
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

ProjectRecord readProjectFile(const std::string& path) {
    if (path.empty())
        failRead(path, ENOENT);
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        failRead(path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        failRead(path, errno);
    if (S_ISDIR(st.st_mode))
        failRead(path, EISDIR);
    RecordBytes buf{};
    std::size_t got = 0;
    while (got < buf.size()) {
        const ssize_t n = ::read(fd.get(), buf.data() + got, buf.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failRead(path, errno);
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return decodeRecord(std::span<const unsigned char>(buf.data(), got));
}

void writeProjectFile(const std::string& path, const ProjectRecord& record) {
    if (path.empty())
        failWrite(path, ENOENT);
    const RecordBytes bytes = encodeRecord(record);

    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            failWrite(path, errno);
        replaceFile(path, path, nullptr, bytes);
        return;
    }
    if (S_ISDIR(st.st_mode))
        failWrite(path, EISDIR);
    if (!S_ISREG(st.st_mode)) {
        writeInPlace(path, bytes);
        return;
    }
    // A file marked read-only stays untouched, even for the superuser.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)
        failWrite(path, "файл доступен только для чтения");
    // Replace the file a symbolic link points to, not the link.
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real;
        std::free(real);
    }
    replaceFile(path, target, &st, bytes);
}

void LoadProject(AppState& state) {
    if (state.CurrentFileName == UntitledName)
        resetRecord(state.Record);
    else
        state.Record = readProjectFile(state.CurrentFileName);
    state.Caption = captionText(state.CurrentFileName);
}

void SaveProject(AppState& state) {
    if (state.CurrentFileName != UntitledName) {
        writeProjectFile(state.CurrentFileName, state.Record);
        state.IsDirty = false;
    }
    state.Caption = captionText(state.CurrentFileName);
}

std::string fileErrorReason(int err) {
    return reasonText(err);
}

} // namespace brumalo::model
