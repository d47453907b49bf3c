#pragma once
// The operating system, behind one seam. What the program asks of the system
// beyond standard C++ is declared here and implemented once per platform
// (os_posix.cpp; src/core/CMakeLists.txt picks the file): files read and
// written as bytes, a file replaced whole or not at all, whether a file or
// folder may be written, the running executable's folder, whether standard
// error is a terminal, whether there is a display for the window, and numbers
// read whatever locale the C library was given. Nothing outside this folder
// includes a system header or asks which platform it runs on.
//
// Paths cross the seam as std::filesystem::path built from UTF-8 text
// (pathFromUtf8) and come back as UTF-8 (utf8Of): the program keeps its paths
// as UTF-8 std::string, and only an explicit conversion reads them as UTF-8
// where the system's own path encoding is not (Windows).
//
// A failure is an errno value of <cerrno> (0: none), whatever the platform:
// an implementation whose system has codes of its own translates them, so the
// program words its messages once (model::fileErrorReason).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brumalo::os {

// ---- paths ----------------------------------------------------------------

[[nodiscard]] inline std::filesystem::path pathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

[[nodiscard]] inline std::string utf8Of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The path of an existing file or folder as the C library's narrow file
// functions of this system take it, for a library that opens files with
// fopen: the UTF-8 text itself on POSIX; on Windows, whose narrow functions
// read the ANSI code page, the path in that code page or, when it lacks a
// character of the path (a Cyrillic user name on a Western system), its short
// (8.3) form. Empty when the system has no narrow name for it.
[[nodiscard]] std::string cLibraryPath(const std::filesystem::path& path);

// ---- errors ---------------------------------------------------------------

// The errno value of "disk quota exceeded", which standard C++ does not name.
extern const int kQuotaExceeded;

// ---- files ----------------------------------------------------------------

enum class Kind {
    Missing,
    File,   // a regular file
    Folder, // a directory
    Other,  // a device, a pipe…: nothing to replace it with
};

struct Status {
    Kind kind = Kind::Missing;
    bool markedReadOnly = false; // its permissions let no one write it
};

// What `path` is, following symbolic links. Returns 0 (Kind::Missing when
// nothing is there) or why it could not be told.
[[nodiscard]] int statusOf(const std::filesystem::path& path, Status& status);

// Whose permissions a writability probe asks about. They differ only in a
// process that changed its effective user (as the tests do to meet a missing
// permission as an ordinary user).
enum class User {
    Effective, // the one the system checks when the file is opened
    Real,      // the one who started the program
};

// Whether `path` (a file or a folder) may be written by `user`. False also
// when it does not exist.
[[nodiscard]] bool writable(const std::filesystem::path& path, User user = User::Effective);

// Hides the file `path` from the system's usual listings: on Windows its
// hidden attribute; elsewhere a name that begins with "." is hidden already,
// and nothing is done. Returns 0 or errno.
[[nodiscard]] int markHidden(const std::filesystem::path& path);

// An open file, read or written as bytes: nothing is translated (0x0A, 0x0D
// and 0x1A are bytes like any other). Closed when it goes out of scope.
class File {
public:
    enum class Mode {
        Read,
        Write, // an existing file, written in place from its start, never truncated
    };

    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Returns 0 or errno; a file opened to read also knows its kind().
    [[nodiscard]] int open(const std::filesystem::path& path, Mode mode);
    [[nodiscard]] bool isOpen() const { return m_handle != kClosed; }
    // What a file opened to read is (Kind::Missing for one opened to write).
    [[nodiscard]] Kind kind() const { return m_kind; }

    // Reads until `into` is full or the file ends; `got` is the number of bytes read.
    [[nodiscard]] int read(std::span<unsigned char> into, std::size_t& got);
    // The next read starts `offset` bytes from the file's start.
    [[nodiscard]] int seek(std::uint64_t offset);
    // Writes all of `bytes`.
    [[nodiscard]] int write(std::span<const unsigned char> bytes);
    // Puts what was written on the disk (not only in the system's cache).
    [[nodiscard]] int flush();
    // Closes now, reporting a failure the system saved for the close (a
    // delayed write error). Without it the destructor closes silently.
    [[nodiscard]] int close();

private:
    friend class Replacement; // hands it the temporary file it created
    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t m_handle = kClosed; // the system's descriptor or handle
    Kind m_kind = Kind::Missing;
};

// A new file that replaces `target` whole or not at all. It is written beside
// `target` under a hidden temporary name (".room.rcf.tmp123456": the same
// folder, so the rename cannot cross disks), put on the disk and renamed over
// `target` by commit(). Until then `target` is as it was; destroyed before
// commit() succeeded, it removes its temporary file.
class Replacement {
public:
    Replacement() = default;
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Creates the temporary file (readable and writable by all the process's
    // file-creation mask allows, as any new file). Returns 0 or errno.
    [[nodiscard]] int create(const std::filesystem::path& target);
    // The new file takes the permissions of the existing file `old`, and its
    // owner where the system allows it (an ordinary user cannot give a file
    // away; the permissions matching is what matters).
    [[nodiscard]] int keepPermissionsOf(const std::filesystem::path& old);
    // The new file, open to write.
    [[nodiscard]] File& file() { return m_file; }
    // Flushes the new file to disk, closes it and renames it over `target`,
    // then makes the rename itself durable (a failure there loses nothing and
    // is not reported). Returns 0 or errno; on failure `target` is unchanged.
    [[nodiscard]] int commit();

private:
    File m_file;
    std::filesystem::path m_temp;
    std::filesystem::path m_target;
};

// ---- the running program --------------------------------------------------

// The folder of the running executable, or nothing when the system cannot tell.
[[nodiscard]] std::optional<std::filesystem::path> executableFolder();

// The program's command-line arguments as UTF-8, the program's name first
// (Windows hands `main` its arguments in the ANSI code page, which cannot
// hold every file name; they are read again as the system keeps them).
[[nodiscard]] std::vector<std::string> argumentsUtf8(int argc, char** argv);

// The program's arguments with file-name patterns expanded as the system's
// own programs expand them. On Windows, whose command shell hands a program
// "*.rcf" as typed, each argument after the program's name with "*" or "?" in
// its last part (not an option: "-…" or "/?") becomes the names of the files and folders that match
// it in its folder, sorted by name with case ignored (the order Windows' own file system lists them
// in), each with the folder part as typed; a pattern that matches nothing stays as typed. Elsewhere
// the shell has expanded them already, and they come back unchanged.
[[nodiscard]] std::vector<std::string> expandArguments(std::vector<std::string> args);

// Standard output and error carry the program's bytes as they are: UTF-8
// text with "\n" line ends, the same bytes on every system (Windows would
// otherwise add "\r" before each "\n").
void prepareStandardStreams();

enum class Stream { Out, Error };

// Writes UTF-8 text to standard output or error, after anything the C
// library holds for it. A console window shows it as the characters they are
// (on Windows written as UTF-16 through the console's own calls, whatever its
// code page); a file or a pipe gets these bytes exactly. False when it could
// not be written.
bool writeOut(Stream stream, std::string_view utf8);

// The folder under which programs keep their user's data: the XDG data folder
// ($XDG_DATA_HOME, or ~/.local/share), on Windows the roaming application
// data (%APPDATA%); nothing when the system cannot tell (no home folder).
[[nodiscard]] std::optional<std::filesystem::path> userDataRoot();

// Who is running this program, as a lock file or a recovery copy records it
// so that another program can tell whether its owner is still alive: the
// process id, the computer's name and the user's login name (empty when the
// system cannot tell). Names are UTF-8.
[[nodiscard]] std::uint64_t processId();
[[nodiscard]] std::string hostName();
[[nodiscard]] std::string userName();

// Whether a process with this id runs on this computer now. A process that
// runs but belongs to another user counts as running; an id of 0 never does.
[[nodiscard]] bool processRunning(std::uint64_t pid);

// Whether standard error is a terminal (a person watching, not a file or pipe).
[[nodiscard]] bool stderrIsTerminal();

// Whether a window can be shown: a display server to show it on is known.
[[nodiscard]] bool displayAvailable();

// ---- numbers --------------------------------------------------------------

// While it lives, the C library's formatted output on the calling thread
// writes numbers as the "C" locale does ("1.5"), whatever locale the program
// was given (a GUI program calls setlocale(LC_ALL, "") and a Russian locale
// would write "1,5"): for a library that prints numbers into a file with
// printf. The thread's previous locale is back when it is destroyed.
class CNumbersScope {
public:
    CNumbersScope();
    ~CNumbersScope();
    CNumbersScope(const CNumbersScope&) = delete;
    CNumbersScope& operator=(const CNumbersScope&) = delete;

private:
    void* m_previous = nullptr; // the thread's locale before (POSIX)
    int m_previousMode = 0;     // the thread's locale mode before (Windows)
    std::string m_previousName; // the numeric locale's name before (Windows)
};

} // namespace brumalo::os
