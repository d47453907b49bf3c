// The tests' system seam on POSIX systems (Linux).
#include "test_system.h"

#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brumalo::test {

std::filesystem::path makeTempFolder() {
    // mkdtemp overwrites the trailing six X characters in place, so the string's own buffer is
    // passed and afterwards holds the created folder's name; on failure an empty path is returned.
    std::string tmpl = (std::filesystem::temp_directory_path() / "brumalo-test-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr)
        return {};
    return tmpl;
}

void giveDistinctPermissions(const std::filesystem::path& file) {
    ::chmod(file.c_str(), 0640);
}

bool hasDistinctPermissions(const std::filesystem::path& file) {
    struct stat st {};
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file type
    // bits, so a regular file set by giveDistinctPermissions compares equal to exactly 0640; a
    // failed stat counts as false.
    return ::stat(file.c_str(), &st) == 0 && (st.st_mode & 07777) == 0640;
}

void makeReadOnly(const std::filesystem::path& file) {
    ::chmod(file.c_str(), 0444);
}

bool ownerMayWrite(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) != 0;
}

std::optional<std::string> systemFromCp1251(unsigned char byte) {
    // iconv_open returns (iconv_t)-1 when this pair of encodings is not available.
    iconv_t cd = ::iconv_open("UTF-8", "WINDOWS-1251");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    // One input byte; eight output bytes leave room for any single UTF-8 sequence.
    std::size_t inLeft = 1, outLeft = sizeof out;
    const bool ok = ::iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1);
    ::iconv_close(cd);
    if (!ok)
        return std::nullopt;
    // The length is how far outp advanced, for example two bytes for a Cyrillic letter.
    return std::string(out, static_cast<std::size_t>(outp - out));
}

std::optional<std::string> fullDevice() {
    if (std::filesystem::exists("/dev/full"))
        return "/dev/full";
    return std::nullopt;
}

SmallDisk::SmallDisk(const std::string& at, long bytes) {
    const std::string size = "size=" + std::to_string(bytes);
    // The size option caps the tmpfs capacity, and m_at is set only when the mount succeeds, so
    // the destructor unmounts only what this object mounted.
    if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) == 0)
        m_at = at;
}

SmallDisk::~SmallDisk() {
    if (!m_at.empty())
        ::umount2(m_at.c_str(), MNT_DETACH);
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args) {
    // Every word quoted for the shell, quotes inside closed and reopened.
    const auto quoted = [](const std::string& word) {
        std::string q = "'";
        for (char c : word)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    std::string cmd = quoted(program);
    for (const std::string& arg : args)
        cmd += " " + quoted(arg);
    // stderr is merged into the captured output.
    cmd += " 2>&1";
    ProgramRun run;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p == nullptr)
        return run;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        run.output += buf;
    const int status = ::pclose(p);
    // A child that did not exit normally, for example one killed by a signal, gets status -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

OrdinaryUser::OrdinaryUser() : m_uid(::geteuid()), m_gid(::getegid()) {
    // Not root, so the process already runs as an ordinary user and nothing is switched.
    if (::geteuid() != 0) {
        m_ok = true;
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr)
        return;
    // The group is set first because setegid would fail once the effective user is no longer root.
    if (::setegid(nobody->pw_gid) != 0)
        return;
    if (::seteuid(nobody->pw_uid) != 0) {
        (void)::setegid(m_gid);
        return;
    }
    m_switched = m_ok = true;
}

OrdinaryUser::~OrdinaryUser() {
    if (m_switched) {
        (void)::seteuid(m_uid);
        (void)::setegid(m_gid);
    }
}

ConsoleScreen::ConsoleScreen() = default; // none to read back: ok() is false
ConsoleScreen::~ConsoleScreen() = default;

std::string ConsoleScreen::line(int) const {
    // Always empty on POSIX.
    return {};
}

} // namespace brumalo::test
