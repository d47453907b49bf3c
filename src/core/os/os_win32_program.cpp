// The operating-system seam on Windows, the running program: its folder,
// the user's data folder, its command line read as the system keeps it and
// its file name patterns expanded, and its standard output written to a
// console as the console's own characters.
#include "os/os.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <limits>
#include <string>
#include <vector>
#include <windows.h>
// After windows.h, which it needs.
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>

namespace brumalo::os {

// ---- the running program --------------------------------------------------

std::optional<std::filesystem::path> executableFolder() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0)
            return std::nullopt;
        if (n < name.size())
            return std::filesystem::path(std::wstring(name.data(), n)).parent_path();
        if (name.size() >= 32768) // the longest path Windows has
            return std::nullopt;
        name.resize(name.size() * 2);
    }
}

std::optional<std::filesystem::path> userDataRoot() {
    PWSTR folder = nullptr;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder) !=
        S_OK) {
        ::CoTaskMemFree(folder);
        return std::nullopt;
    }
    std::filesystem::path root(folder);
    ::CoTaskMemFree(folder);
    return root;
}

std::uint64_t processId() {
    return ::GetCurrentProcessId();
}

std::string hostName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!::GetComputerNameW(name, &size))
        return {};
    return utf8Of(std::filesystem::path(std::wstring(name, size)));
}

std::string userName() {
    wchar_t name[257] = {}; // UNLEN + 1
    DWORD size = 257;
    if (!::GetUserNameW(name, &size) || size == 0)
        return {};
    return utf8Of(std::filesystem::path(std::wstring(name, size - 1))); // size counts the 0
}

bool processRunning(std::uint64_t pid) {
    if (pid == 0 || pid > std::numeric_limits<DWORD>::max())
        return false;
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (process == nullptr)
        // Another user's process may refuse to be opened: it runs.
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    // An ended process whose handle someone still holds is signalled.
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

std::vector<std::string> argumentsUtf8(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> args;
    for (int k = 0; k < count; ++k)
        args.push_back(utf8Of(std::filesystem::path(wide[k])));
    ::LocalFree(wide);
    return args;
}

namespace {

// `utf8` as UTF-16; a malformed sequence reads as U+FFFD.
std::wstring wideOf(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return {};
    const int length = static_cast<int>(utf8.size());
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    if (size <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), size);
    return wide;
}

bool hasPattern(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

bool isOption(std::string_view arg) {
    return arg.starts_with('-') || arg == "/?";
}

// The names matching `pattern` (a path whose last part holds the wildcards),
// "." and ".." left out, in the order of their names with case ignored.
std::vector<std::wstring> matchingNames(const std::string& pattern) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(pathFromUtf8(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(std::move(name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                      static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
    });
    return names;
}

} // namespace

std::vector<std::string> expandArguments(std::vector<std::string> args) {
    std::vector<std::string> expanded;
    for (std::size_t k = 0; k < args.size(); ++k) {
        std::string& arg = args[k];
        // The folder part as typed: up to the last separator or a drive's colon.
        const std::size_t cut = arg.find_last_of("\\/:");
        const std::string folder =
            cut == std::string::npos ? std::string() : arg.substr(0, cut + 1);
        std::vector<std::wstring> names;
        if (k > 0 && !isOption(arg) && hasPattern(arg) && !hasPattern(folder))
            names = matchingNames(arg);
        if (names.empty()) {
            expanded.push_back(std::move(arg));
            continue;
        }
        for (const std::wstring& name : names)
            expanded.push_back(folder + utf8Of(std::filesystem::path(name)));
    }
    return expanded;
}

void prepareStandardStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    ::SetConsoleOutputCP(CP_UTF8);
}

bool writeOut(Stream stream, std::string_view utf8) {
    std::FILE* file = stream == Stream::Out ? stdout : stderr;
    const HANDLE handle =
        ::GetStdHandle(stream == Stream::Out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode))
        return std::fwrite(utf8.data(), 1, utf8.size(), file) == utf8.size() &&
               std::fflush(file) == 0;
    // A console: its own characters, whatever its code page.
    std::fflush(file);
    const std::wstring wide = wideOf(utf8);
    std::size_t at = 0;
    while (at < wide.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wide.size() - at, 8192));
        if (chunk < wide.size() - at && IS_HIGH_SURROGATE(wide[at + chunk - 1]))
            --chunk; // a pair is written whole
        DWORD written = 0;
        if (!::WriteConsoleW(handle, wide.data() + at, chunk, &written, nullptr) || written == 0)
            return false;
        at += written;
    }
    return true;
}

bool stderrIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

bool displayAvailable() {
    return true; // a Windows session always has its desktop
}

} // namespace brumalo::os
