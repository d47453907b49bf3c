// The tests' system seam on Windows.
#include "test_system.h"

#include "os/os.h"

#include <random>
#include <windows.h>

namespace brumalo::test {

std::filesystem::path makeTempFolder() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("brumalo-test-" + std::to_string(rd() % 100000000));
        std::error_code ec;
        if (std::filesystem::create_directory(dir, ec))
            return dir;
    }
    return {};
}

void giveDistinctPermissions(const std::filesystem::path& file) {
    const DWORD a = ::GetFileAttributesW(file.c_str());
    ::SetFileAttributesW(file.c_str(),
                         (a == INVALID_FILE_ATTRIBUTES ? 0 : a) | FILE_ATTRIBUTE_HIDDEN);
}

bool hasDistinctPermissions(const std::filesystem::path& file) {
    const DWORD a = ::GetFileAttributesW(file.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_HIDDEN) != 0;
}

void makeReadOnly(const std::filesystem::path& file) {
    const DWORD a = ::GetFileAttributesW(file.c_str());
    ::SetFileAttributesW(file.c_str(),
                         (a == INVALID_FILE_ATTRIBUTES ? 0 : a) | FILE_ATTRIBUTE_READONLY);
}

bool ownerMayWrite(const std::filesystem::path& file) {
    const DWORD a = ::GetFileAttributesW(file.c_str());
    // Unreadable attributes count as not writable.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) == 0;
}

std::optional<std::string> systemFromCp1251(unsigned char byte) {
    const char in = static_cast<char>(byte);
    wchar_t wide[4] = {};
    // MB_ERR_INVALID_CHARS makes a byte with no mapping fail instead of becoming a default
    // character; n is the number of wide units written.
    const int n = ::MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &in, 1, wide, 4);
    if (n <= 0)
        return std::nullopt;
    char out[16] = {};
    const int m = ::WideCharToMultiByte(CP_UTF8, 0, wide, n, out, sizeof out, nullptr, nullptr);
    if (m <= 0)
        return std::nullopt;
    return std::string(out, static_cast<std::size_t>(m));
}

std::optional<std::string> fullDevice() {
    return std::nullopt; // Windows has no device that is always full
}

// Windows mounts no file system on a folder for a while.
SmallDisk::SmallDisk(const std::string&, long) {}
SmallDisk::~SmallDisk() = default;

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args) {
    // One command line, each word quoted as the C runtime splits it again.
    const auto quoted = [](const std::string& word) {
        std::string q = "\"";
        std::size_t slashes = 0;
        for (char c : word) {
            if (c == '\\') {
                ++slashes;
                continue;
            }
            q.append(c == '"' ? slashes * 2 + 1 : slashes, '\\');
            slashes = 0;
            q += c;
        }
        q.append(slashes * 2, '\\');
        return q + "\"";
    };
    std::string line = quoted(program);
    for (const std::string& arg : args)
        line += " " + quoted(arg);
    // CreateProcessW needs a wide, writable buffer, built from the UTF-8 line through the path
    // conversion.
    std::wstring wide = os::pathFromUtf8(line).wstring();

    ProgramRun run;
    // Inheritable, so the child receives the write end as its stdout and stderr.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!::CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return run;
    ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    PROCESS_INFORMATION pi{};
    const BOOL started = ::CreateProcessW(nullptr, wide.data(), nullptr, nullptr, TRUE,
                                          CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
    ::CloseHandle(writeEnd);
    if (started) {
        char buf[512];
        DWORD n = 0;
        // The output is drained before waiting so the child never blocks on a full pipe.
        while (::ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n > 0)
            run.output.append(buf, n);
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        // The status is set only when the exit code can be read.
        if (::GetExitCodeProcess(pi.hProcess, &code))
            run.status = static_cast<int>(code);
        ::CloseHandle(pi.hProcess);
        ::CloseHandle(pi.hThread);
    }
    ::CloseHandle(readEnd);
    return run;
}

// Windows has no effective user to change to for a while: a test cannot meet
// a missing permission here, and ok() says so.
OrdinaryUser::OrdinaryUser() = default;
OrdinaryUser::~OrdinaryUser() = default;

ConsoleScreen::ConsoleScreen() {
    const auto newScreen = [] {
        return ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           CONSOLE_TEXTMODE_BUFFER, nullptr);
    };
    m_ownConsole = ::AllocConsole() != 0; // fails when the process has one already
    HANDLE screen = newScreen();
    if (screen == INVALID_HANDLE_VALUE && !m_ownConsole) {
        // The console it has keeps no screen (Wine's console of a terminal):
        // one of its own instead.
        ::FreeConsole();
        m_ownConsole = ::AllocConsole() != 0;
        screen = newScreen();
    }
    if (screen == INVALID_HANDLE_VALUE) {
        // Only a console this object allocated is freed.
        if (m_ownConsole)
            ::FreeConsole();
        return;
    }
    // A nonzero m_screen marks a screen buffer that the destructor must undo and that line() may
    // read.
    m_screen = reinterpret_cast<std::intptr_t>(screen);
    m_previousOut = reinterpret_cast<std::intptr_t>(::GetStdHandle(STD_OUTPUT_HANDLE));
    ::SetStdHandle(STD_OUTPUT_HANDLE, screen);
    m_previousCodePage = ::GetConsoleOutputCP();
    ::SetConsoleOutputCP(437); // the United States' OEM code page: no Cyrillic
}

ConsoleScreen::~ConsoleScreen() {
    if (m_screen == 0)
        return;
    ::SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(m_previousOut));
    // GetConsoleOutputCP returns 0 on failure, and then no code page is restored.
    if (m_previousCodePage != 0)
        ::SetConsoleOutputCP(m_previousCodePage);
    ::CloseHandle(reinterpret_cast<HANDLE>(m_screen));
    if (m_ownConsole)
        ::FreeConsole();
}

std::string ConsoleScreen::line(int row) const {
    const HANDLE screen = reinterpret_cast<HANDLE>(m_screen);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (m_screen == 0 || !::GetConsoleScreenBufferInfo(screen, &info) || info.dwSize.X <= 0)
        return {};
    // One full row, as wide as the buffer, is read from column 0 of the given row.
    std::wstring text(static_cast<std::size_t>(info.dwSize.X), L' ');
    DWORD got = 0;
    if (!::ReadConsoleOutputCharacterW(screen, text.data(), static_cast<DWORD>(text.size()),
                                       COORD{0, static_cast<SHORT>(row)}, &got))
        return {};
    // Fewer characters than requested may be read.
    text.resize(got);
    // Trailing padding spaces and nulls are stripped, so a blank row gives an empty string.
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\0'))
        text.pop_back();
    return os::utf8Of(std::filesystem::path(text));
}

} // namespace brumalo::test
