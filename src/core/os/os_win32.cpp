// The operating-system seam on Windows: handles and the "W" (UTF-16) calls,
// so that every path the program holds as UTF-8 reaches the system whole,
// whatever the user's ANSI code page. Windows' error codes are translated to
// the errno values the program words its messages with. The running program
// (its folder, command line and standard output) is in os_win32_program.cpp.
#include "os/os.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <random>
#include <utility>
#include <vector>
#include <windows.h>

namespace brumalo::os {

// Windows names no quota errno; a value of its own, outside the C library's.
const int kQuotaExceeded = 1122;

namespace {

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers do not name.
constexpr DWORD kDiskQuotaExceeded = 1295;

// The errno value that words `code` (a GetLastError() value) as the program's
// messages do.
int errnoOf(DWORD code) {
    switch (code) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_PATH_NOT_FOUND: // a folder of the path is missing, as ENOENT says
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case kDiskQuotaExceeded:
        return kQuotaExceeded;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

int lastError() {
    return errnoOf(::GetLastError());
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

// ---- files ----------------------------------------------------------------

int statusOf(const std::filesystem::path& path, Status& status) {
    status = {};
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? 0 : errnoOf(code);
    }
    status.kind = (attributes & FILE_ATTRIBUTE_DEVICE) != 0      ? Kind::Other
                  : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Folder
                                                                 : Kind::File;
    status.markedReadOnly =
        status.kind == Kind::File && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return 0;
}

int markHidden(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastError();
    if ((attributes & FILE_ATTRIBUTE_HIDDEN) != 0)
        return 0;
    return ::SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN) != 0
               ? 0
               : lastError();
}

bool writable(const std::filesystem::path& path, User) {
    // Windows has one user per process. Its permissions are access lists, so
    // the sure answer is to ask for write access: a file is opened to write
    // (and closed untouched), a folder is asked to hold a new file that
    // disappears when closed.
    Status status;
    if (statusOf(path, status) != 0)
        return false;
    if (status.kind == Kind::File) {
        const HANDLE h = ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        ::CloseHandle(h);
        return true;
    }
    if (status.kind != Kind::Folder)
        return false;
    std::random_device rd;
    const std::filesystem::path probe =
        path / pathFromUtf8(".brumalo-probe" + std::to_string(rd()));
    const HANDLE h = ::CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(h);
    return true;
}

File::~File() {
    if (isOpen())
        ::CloseHandle(handleOf(m_handle));
}

File::File(File&& other) noexcept
    : m_handle(std::exchange(other.m_handle, kClosed)), m_kind(other.m_kind) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (isOpen())
            ::CloseHandle(handleOf(m_handle));
        m_handle = std::exchange(other.m_handle, kClosed);
        m_kind = other.m_kind;
    }
    return *this;
}

int File::open(const std::filesystem::path& path, Mode mode) {
    *this = File();
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened, so that reading
    // one is told as "a folder" rather than as "access denied".
    const HANDLE h = ::CreateFileW(path.c_str(), mode == Mode::Read ? GENERIC_READ : GENERIC_WRITE,
                                   kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // A file name pattern that matched nothing (expandArguments left it
        // as typed) names no file: missing, as on a system that allows "*".
        if (mode == Mode::Read && ::GetLastError() == ERROR_INVALID_NAME &&
            path.filename().wstring().find_first_of(L"*?") != std::wstring::npos)
            return ENOENT;
        return lastError();
    }
    m_handle = reinterpret_cast<std::intptr_t>(h);
    if (mode == Mode::Read) {
        BY_HANDLE_FILE_INFORMATION info{};
        if (::GetFileType(h) != FILE_TYPE_DISK)
            m_kind = Kind::Other;
        else if (!::GetFileInformationByHandle(h, &info))
            return lastError();
        else
            m_kind =
                (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Folder : Kind::File;
    }
    return 0;
}

int File::read(std::span<unsigned char> into, std::size_t& got) {
    got = 0;
    while (got < into.size()) {
        const std::size_t left = into.size() - got;
        const DWORD ask = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!::ReadFile(handleOf(m_handle), into.data() + got, ask, &n, nullptr)) {
            const DWORD code = ::GetLastError();
            return code == ERROR_HANDLE_EOF || code == ERROR_BROKEN_PIPE ? 0 : errnoOf(code);
        }
        if (n == 0)
            break;
        got += n;
    }
    return 0;
}

int File::seek(std::uint64_t offset) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max()))
        return EINVAL;
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(handleOf(m_handle), to, nullptr, FILE_BEGIN) ? 0 : lastError();
}

int File::write(std::span<const unsigned char> bytes) {
    const unsigned char* data = bytes.data();
    std::size_t size = bytes.size();
    while (size > 0) {
        const DWORD ask = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD n = 0;
        if (!::WriteFile(handleOf(m_handle), data, ask, &n, nullptr))
            return lastError();
        if (n == 0)
            return EIO;
        data += n;
        size -= n;
    }
    return 0;
}

int File::flush() {
    return ::FlushFileBuffers(handleOf(m_handle)) ? 0 : lastError();
}

int File::close() {
    if (!isOpen())
        return 0;
    return ::CloseHandle(handleOf(std::exchange(m_handle, kClosed))) ? 0 : lastError();
}

Replacement::~Replacement() {
    if (!m_temp.empty()) {
        m_file = File(); // closed first: Windows removes no open file
        ::DeleteFileW(m_temp.c_str());
    }
}

int Replacement::create(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    const std::string hidden = "." + utf8Of(target.filename()) + ".tmp";
    std::random_device rd;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        m_temp = folder / pathFromUtf8(hidden + std::to_string(rd() % 1000000));
        h = ::CreateFileW(m_temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD code = ::GetLastError();
            if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
                m_temp.clear();
                return errnoOf(code);
            }
        }
    }
    if (h == INVALID_HANDLE_VALUE) {
        m_temp.clear();
        return EEXIST;
    }
    m_file = File();
    m_file.m_handle = reinterpret_cast<std::intptr_t>(h);
    m_target = target;
    return 0;
}

int Replacement::keepPermissionsOf(const std::filesystem::path& old) {
    // ReplaceFileW in commit() keeps the old file's access list and creation
    // time; its attributes (hidden, archive, not indexed…) the new file is
    // given here. Read-only is not among them: such a file is not replaced.
    const DWORD attributes = ::GetFileAttributesW(old.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lastError();
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO info{}; // times of 0: left as they are
    info.FileAttributes = (attributes & kKept) != 0 ? (attributes & kKept) : FILE_ATTRIBUTE_NORMAL;
    if (!::SetFileInformationByHandle(handleOf(m_file.m_handle), FileBasicInfo, &info, sizeof info))
        return lastError();
    return 0;
}

int Replacement::commit() {
    if (const int err = m_file.flush())
        return err;
    if (const int err = m_file.close())
        return err;
    Status status;
    if (const int err = statusOf(m_target, status))
        return err;
    bool moved = false;
    if (status.kind == Kind::File) {
        // The old file is replaced in one step and keeps its attributes;
        // on failure it stays as it was.
        moved = ::ReplaceFileW(m_target.c_str(), m_temp.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
    } else {
        moved = ::MoveFileExW(m_temp.c_str(), m_target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!moved)
        return lastError();
    m_temp.clear();
    return 0;
}

// ---- paths ----------------------------------------------------------------

namespace {

// `wide` in the ANSI code page; empty when a character has no exact form there.
std::string inAnsiCodePage(const std::wstring& wide) {
    if (wide.empty() || wide.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {};
    const int length = static_cast<int>(wide.size());
    BOOL lossy = FALSE;
    const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length,
                                           nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy)
        return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    if (::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, text.data(), size,
                              nullptr, &lossy) != size ||
        lossy)
        return {};
    return text;
}

} // namespace

std::string cLibraryPath(const std::filesystem::path& path) {
    const std::wstring wide = path.wstring();
    if (::GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES)
        return {};
    if (std::string text = inAnsiCodePage(wide); !text.empty())
        return text;
    const DWORD size = ::GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (size == 0)
        return {};
    std::wstring shortForm(size, L'\0');
    const DWORD length = ::GetShortPathNameW(wide.c_str(), shortForm.data(), size);
    if (length == 0 || length >= size)
        return {};
    shortForm.resize(length);
    return inAnsiCodePage(shortForm);
}

// ---- numbers --------------------------------------------------------------

// The C runtime keeps one locale for the process unless a thread asks for
// its own: this thread takes its own, set to "C" for numbers, and gives it
// back as it was.
CNumbersScope::CNumbersScope() {
    m_previousMode = ::_configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    if (const char* name = std::setlocale(LC_NUMERIC, nullptr))
        m_previousName = name;
    std::setlocale(LC_NUMERIC, "C");
}

CNumbersScope::~CNumbersScope() {
    if (!m_previousName.empty())
        std::setlocale(LC_NUMERIC, m_previousName.c_str());
    if (m_previousMode == _DISABLE_PER_THREAD_LOCALE)
        ::_configthreadlocale(_DISABLE_PER_THREAD_LOCALE);
}

} // namespace brumalo::os
