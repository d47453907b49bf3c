// The POSIX side of the system seam: what only it decides.
#include "os/os.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using namespace brumalo;

// The display counts as available when DISPLAY or WAYLAND_DISPLAY is non-empty. An empty value
// counts the same as an unset one.
TEST(OsProgram, ADisplayIsKnownFromEitherServer) {
    struct Case {
        const char* display; // nullptr: not set
        const char* wayland;
        bool available;
    } const cases[] = {{nullptr, nullptr, false},
                       {"", "", false},
                       {":1", nullptr, true},
                       {nullptr, "wayland-0", true},
                       {"", "wayland-0", true}};
    // An unset variable is returned as nullopt, so putting it back unsets it instead of setting it
    // to an empty string.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    };
    const auto display = saved("DISPLAY");
    const auto wayland = saved("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        put("DISPLAY", c.display ? std::optional<std::string>(c.display) : std::nullopt);
        put("WAYLAND_DISPLAY", c.wayland ? std::optional<std::string>(c.wayland) : std::nullopt);
        EXPECT_EQ(os::displayAvailable(), c.available)
            << (c.display ? c.display : "unset") << " / " << (c.wayland ? c.wayland : "unset");
    }
    // Restores both variables so later tests in the process see the environment they started with.
    put("DISPLAY", display);
    put("WAYLAND_DISPLAY", wayland);
}

TEST(OsProgram, AProcessThatEndedIsNoLongerRunning) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child at once, without running the test process's exit handlers or flushing
    // its copied stdio buffers.
    if (child == 0)
        ::_exit(0);
    // The child has exited but has not been reaped, so its id is still taken and counts as
    // running. Only after waitpid reaps it does the check turn false.
    EXPECT_TRUE(os::processRunning(static_cast<std::uint64_t>(child))); // ended, not yet reaped
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(os::processRunning(static_cast<std::uint64_t>(child)));
}
