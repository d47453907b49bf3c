// The operating-system seam on POSIX systems (Linux): file descriptors,
// stat/access, /proc, and the C library's locale objects.
#include "os/os.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <locale.h>
#include <pwd.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace brumalo::os {

// The system reports this condition as an errno value already, so no translation is needed.
const int kQuotaExceeded = EDQUOT;

namespace {

// The handle is kept as intptr_t; on POSIX it holds a plain descriptor, so narrowing it to int
// loses nothing.
int fdOf(std::intptr_t handle) {
    return static_cast<int>(handle);
}

} // namespace

// ---- files ----------------------------------------------------------------

int statusOf(const std::filesystem::path& path, Status& status) {
    // Reset first so that every return, including a failure, leaves a Missing kind and no
    // read-only mark.
    status = {};
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : errno;
    status.kind = S_ISREG(st.st_mode)   ? Kind::File
                  : S_ISDIR(st.st_mode) ? Kind::Folder
                                        : Kind::Other;
    // Read-only means no write bit is set for the owner, group or others, whoever the caller is.
    status.markedReadOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return 0;
}

bool writable(const std::filesystem::path& path, User user) {
    // access() checks the real user and faccessat with AT_EACCESS checks the effective one; both
    // fail for a missing path.
    if (user == User::Real)
        return ::access(path.c_str(), W_OK) == 0;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

int markHidden(const std::filesystem::path&) {
    return 0; // a name beginning with "." is what hides a file here
}

File::~File() {
    if (isOpen())
        ::close(fdOf(m_handle));
}

File::File(File&& other) noexcept
    : m_handle(std::exchange(other.m_handle, kClosed)), m_kind(other.m_kind) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        if (isOpen())
            ::close(fdOf(m_handle));
        m_handle = std::exchange(other.m_handle, kClosed);
        m_kind = other.m_kind;
    }
    return *this;
}

int File::open(const std::filesystem::path& path, Mode mode) {
    *this = File();
    // Without O_CREAT or O_TRUNC, Write opens only an existing file and overwrites it from the
    // start. O_CLOEXEC keeps the descriptor out of programs this process executes.
    const int fd = ::open(path.c_str(), (mode == Mode::Read ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
    if (fd < 0)
        return errno;
    m_handle = fd;
    if (mode == Mode::Read) {
        struct stat st {};
        // On failure the descriptor stays in m_handle, and the destructor closes it.
        if (::fstat(fd, &st) != 0)
            return errno;
        m_kind = S_ISREG(st.st_mode)   ? Kind::File
                 : S_ISDIR(st.st_mode) ? Kind::Folder
                                       : Kind::Other;
    }
    return 0;
}

int File::read(std::span<unsigned char> into, std::size_t& got) {
    got = 0;
    // read() may return fewer bytes than asked. An interrupted call is retried, and a return of 0
    // means end of file, so got < into.size() on success means the file ended.
    while (got < into.size()) {
        const ssize_t n = ::read(fdOf(m_handle), into.data() + got, into.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

int File::seek(std::uint64_t offset) {
    return ::lseek(fdOf(m_handle), static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
}

int File::write(std::span<const unsigned char> bytes) {
    const unsigned char* data = bytes.data();
    std::size_t size = bytes.size();
    // write() may accept only part of the bytes, so the pointer advances until all are written.
    while (size > 0) {
        const ssize_t n = ::write(fdOf(m_handle), data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int File::flush() {
    return ::fsync(fdOf(m_handle)) != 0 ? errno : 0;
}

int File::close() {
    if (!isOpen())
        return 0;
    // The handle is marked closed before the call, so the destructor never closes it a second
    // time, even when close fails.
    const int rc = ::close(fdOf(std::exchange(m_handle, kClosed)));
    return rc == 0 ? 0 : errno;
}

Replacement::~Replacement() {
    // m_temp is set only while a temporary file exists and has not been renamed; commit and failed
    // creates clear it.
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
}

int Replacement::create(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    // For example, target "room.rcf" gives ".room.rcf.tmp" followed by a random number from 0 to
    // 999999, without zero padding.
    const std::string hidden = "." + utf8Of(target.filename()) + ".tmp";
    std::random_device rd;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        m_temp = folder / pathFromUtf8(hidden + std::to_string(rd() % 1000000));
        // O_EXCL fails with EEXIST when the name is taken, and the loop then tries another number.
        // The mode 0666 is narrowed by the process's umask.
        fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            const int err = errno;
            m_temp.clear();
            return err;
        }
    }
    if (fd < 0) {
        m_temp.clear();
        // All 100 attempts met an existing name.
        return EEXIST;
    }
    m_file = File();
    // Only a friend can set the handle; the kind stays Missing, as for a file opened to write.
    m_file.m_handle = fd;
    m_target = target;
    return 0;
}

int Replacement::keepPermissionsOf(const std::filesystem::path& old) {
    struct stat st {};
    if (::stat(old.c_str(), &st) != 0)
        return errno;
    const int fd = fdOf(m_file.m_handle);
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of
    // st_mode.
    if (::fchmod(fd, st.st_mode & 07777) != 0)
        return errno;
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Not permitted for an ordinary user on another's file; the
        // permissions already match, which is what matters here.
    }
    return 0;
}

int Replacement::commit() {
    // The data is synced and the file closed before the rename, so the target is never replaced by
    // a file whose bytes, or a delayed close error, are not yet known.
    if (const int err = m_file.flush())
        return err;
    if (const int err = m_file.close())
        return err;
    // Within one folder, rename replaces the target in a single step. On failure the temporary
    // file stays, and the destructor removes it.
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return errno;
    m_temp.clear();
    // Make the rename itself durable; a failure here loses nothing.
    const std::filesystem::path folder = m_target.parent_path();
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

// ---- the running program --------------------------------------------------

std::optional<std::filesystem::path> executableFolder() {
    std::error_code ec;
    // On Linux, /proc/self/exe is a link to the running executable's file.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::nullopt;
    return exe.parent_path();
}

std::optional<std::filesystem::path> userDataRoot() {
    // The XDG rule: a relative value is ignored.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && *data == '/')
        return std::filesystem::path(data);
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/')
        return std::nullopt;
    return std::filesystem::path(home) / ".local" / "share";
}

std::uint64_t processId() {
    return static_cast<std::uint64_t>(::getpid());
}

std::string hostName() {
    char name[256] = {};
    // One byte is held back so the array always ends in a zero, even when a long name is cut
    // short.
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::string userName() {
    // The account the process runs as; the login name of the environment
    // only when the account database has no entry for it.
    if (const passwd* entry = ::getpwuid(::geteuid());
        entry != nullptr && entry->pw_name != nullptr)
        return entry->pw_name;
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

bool processRunning(std::uint64_t pid) {
    // A pid_t is an int, so a larger id cannot name a process and must not be narrowed.
    if (pid == 0 || pid > static_cast<std::uint64_t>(INT_MAX))
        return false;
    // Signal 0 checks without sending; EPERM says it runs as another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::vector<std::string> argumentsUtf8(int argc, char** argv) {
    // On POSIX the argument bytes are taken as given and treated as UTF-8.
    return std::vector<std::string>(argv, argv + argc);
}

std::vector<std::string> expandArguments(std::vector<std::string> args) {
    return args; // the shell expanded the patterns
}

void prepareStandardStreams() {} // bytes pass unchanged already

bool writeOut(Stream stream, std::string_view utf8) {
    std::FILE* file = stream == Stream::Out ? stdout : stderr;
    // Succeeds only when every byte was written and the flush succeeded.
    return std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size() && std::fflush(file) == 0;
}

bool stderrIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

bool displayAvailable() {
    // An X server or a Wayland compositor, as the session names them.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as no display.
        if (value != nullptr && *value != '\0')
            return true;
    }
    return false;
}

// ---- paths ----------------------------------------------------------------

std::string cLibraryPath(const std::filesystem::path& path) {
    std::error_code ec;
    // With an error code, exists() does not throw; any failure yields an empty string.
    return std::filesystem::exists(path, ec) ? utf8Of(path) : std::string();
}

// ---- numbers --------------------------------------------------------------

namespace {
locale_t cNumbersLocale() {
    // The locale is made once, on first use, and kept for the life of the process. If newlocale
    // fails it is 0, and the scope then changes nothing.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}
} // namespace

CNumbersScope::CNumbersScope() {
    if (const locale_t c = cNumbersLocale())
        m_previous = static_cast<void*>(::uselocale(c));
}

CNumbersScope::~CNumbersScope() {
    // A null value means no switch was made, so there is nothing to restore.
    if (m_previous)
        ::uselocale(static_cast<locale_t>(m_previous));
}

} // namespace brumalo::os
