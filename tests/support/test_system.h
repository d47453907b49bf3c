#pragma once
// What the tests ask of the operating system beyond standard C++, behind one
// seam like the program's own (test_system_posix.cpp, test_system_win32.cpp):
// file permissions a test gives and checks, a device that is always full, an
// ordinary user's view of permissions, and running another program.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brumalo::test {

// A fresh empty folder under the system's temporary folder.
[[nodiscard]] std::filesystem::path makeTempFolder();

// Gives `file` permissions other than a new file's, which a replacement of
// the file must keep: POSIX mode 0640; on Windows the hidden attribute (what
// Windows keeps of a replaced file is its attributes and access list).
void giveDistinctPermissions(const std::filesystem::path& file);
[[nodiscard]] bool hasDistinctPermissions(const std::filesystem::path& file);

// Makes `file` read-only as the system marks it (no write permission for
// anyone; on Windows the read-only attribute).
void makeReadOnly(const std::filesystem::path& file);
// Whether `file` is marked writable for its owner.
[[nodiscard]] bool ownerMayWrite(const std::filesystem::path& file);

// The system's own Windows-1251 converter (glibc's iconv, Windows' code
// page 1251): `byte` as UTF-8, or nothing when the system does not convert it.
[[nodiscard]] std::optional<std::string> systemFromCp1251(unsigned char byte);

// A file that takes no byte: every write fails for lack of space (Linux's
// /dev/full), or nothing where the system has none.
[[nodiscard]] std::optional<std::string> fullDevice();

// A small file system of `bytes` mounted on the empty folder `at` while it
// lives, to be filled up (Linux: tmpfs, as the superuser). ok() is false
// where none can be mounted.
class SmallDisk {
public:
    SmallDisk(const std::string& at, long bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    [[nodiscard]] bool ok() const { return !m_at.empty(); }

private:
    std::string m_at; // where it is mounted, or empty
};

// Runs `program` with `args` (no shell), its standard output and error
// together; the exit status, or -1 when it did not run or end normally.
struct ProgramRun {
    int status = -1;
    std::string output;
};
[[nodiscard]] ProgramRun runProgram(const std::string& program,
                                    const std::vector<std::string>& args);

// Permissions as an ordinary user meets them. The superuser reads and writes
// any file whatever its permissions, so a test that takes a permission away
// runs the part that must meet it as an unprivileged user (given back when
// the guard goes). ok() is false where that cannot be done: the test cannot
// meet a missing permission there and says so.
class OrdinaryUser {
public:
    OrdinaryUser();
    ~OrdinaryUser();
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;
    [[nodiscard]] bool ok() const { return m_ok; }

private:
    unsigned m_uid = 0;
    unsigned m_gid = 0;
    bool m_switched = false;
    bool m_ok = false;
};

// A console window's screen, the process's standard output while it lives
// (on Windows a new screen buffer of the process's console, which it gets
// first when it has none or when the one it has keeps no screen, as Wine's
// console of a terminal; its code page one without Cyrillic letters, so
// that only the console's own characters can show them). ok() is false where
// the system has no console screen to read back (POSIX: a terminal keeps no
// screen a program reads).
class ConsoleScreen {
public:
    ConsoleScreen();
    ~ConsoleScreen();
    ConsoleScreen(const ConsoleScreen&) = delete;
    ConsoleScreen& operator=(const ConsoleScreen&) = delete;
    [[nodiscard]] bool ok() const { return m_screen != 0; }
    // The characters shown on line `row` (from 0) as UTF-8, without the blanks after them.
    [[nodiscard]] std::string line(int row) const;

private:
    std::intptr_t m_screen = 0;
    std::intptr_t m_previousOut = 0;
    unsigned m_previousCodePage = 0;
    bool m_ownConsole = false;
};

} // namespace brumalo::test
