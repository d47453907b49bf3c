// The operating-system seam as the program leans on it: files kept byte for
// byte (line ends and the old end-of-file mark 0x1A are bytes like any other),
// folders and files with Cyrillic names, a file replaced whole or not at all,
// the executable's folder, the display check, and numbers read whatever the C
// library's locale.
#include "os/os.h"
#include "temp_folder.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace brumalo;
namespace fs = std::filesystem;

// 0x0A, 0x0D and 0x1A together, alone and at both ends: a text mode would
// turn "\r\n" into "\n" or stop reading at 0x1A.
const std::string kBytes("\x1A\r\nroom\r\r\n\n\x1A\0\xFF\x0D\x0A\x1A", 16);

std::span<const unsigned char> bytesOf(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// The whole file through the seam.
std::string readBack(const fs::path& path) {
    os::File file;
    EXPECT_EQ(file.open(path, os::File::Mode::Read), 0) << os::utf8Of(path);
    std::string out(1024, '\0');
    std::size_t got = 0;
    EXPECT_EQ(file.read(std::span(reinterpret_cast<unsigned char*>(out.data()), out.size()), got),
              0);
    out.resize(got);
    return out;
}

// Replaces `target` by `bytes`; the old file's permissions kept on request.
int replace(const fs::path& target, const std::string& bytes, bool keepPermissions) {
    os::Replacement next;
    if (const int err = next.create(target))
        return err;
    if (keepPermissions)
        if (const int err = next.keepPermissionsOf(target))
            return err;
    if (const int err = next.file().write(bytesOf(bytes)))
        return err;
    return next.commit();
}

// The names in a folder, as UTF-8: no temporary file may be left behind.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(os::utf8Of(entry.path().filename()));
    return names;
}

class OsFiles : public TempFolder {};

struct Place {
    const char* folder;
    const char* file;
};
const Place kPlaces[] = {{"plain", "room.rcf"}, {"Проекты — лето", "Комната №1.rcf"}};

TEST_F(OsFiles, KeepEveryByteAndNameInAnyFolder) {
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.folder);
        const fs::path folder = dir / os::pathFromUtf8(place.folder);
        ASSERT_TRUE(fs::create_directory(folder));
        const fs::path target = folder / os::pathFromUtf8(place.file);
        EXPECT_EQ(os::utf8Of(target), os::utf8Of(dir / os::pathFromUtf8(place.folder)) +
                                          os::utf8Of(fs::path("/").make_preferred()) + place.file);

        os::Status status;
        ASSERT_EQ(os::statusOf(target, status), 0);
        EXPECT_EQ(status.kind, os::Kind::Missing);
        ASSERT_EQ(replace(target, kBytes, false), 0);
        EXPECT_EQ(readBack(target), kBytes);
        EXPECT_EQ(test::readAll(os::utf8Of(target)), kBytes); // as another reader sees it
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{place.file});
        ASSERT_EQ(os::statusOf(target, status), 0);
        EXPECT_TRUE(status.kind == os::Kind::File && !status.markedReadOnly);
        ASSERT_EQ(os::statusOf(folder, status), 0);
        EXPECT_EQ(status.kind, os::Kind::Folder);
        EXPECT_TRUE(os::writable(folder) && os::writable(target) &&
                    os::writable(target, os::User::Real));
        EXPECT_FALSE(os::writable(folder / os::pathFromUtf8("нет такого.rcf")));

        // Replaced again, keeping the old file's permissions: the new bytes
        // exactly, under the old name, nothing else left in the folder.
        test::giveDistinctPermissions(target);
        const std::string reversed(kBytes.rbegin(), kBytes.rend());
        ASSERT_EQ(replace(target, reversed, true), 0);
        EXPECT_EQ(readBack(target), reversed);
        EXPECT_TRUE(test::hasDistinctPermissions(target));

        // A file marked read-only is told as such.
        test::makeReadOnly(target);
        ASSERT_EQ(os::statusOf(target, status), 0);
        EXPECT_TRUE(status.markedReadOnly);
        EXPECT_EQ(namesIn(folder), std::vector<std::string>{place.file});
    }
}

TEST_F(OsFiles, AReplacementNotCommittedLeavesTheTargetAsItWas) {
    const fs::path folder = dir / os::pathFromUtf8("Проекты");
    ASSERT_TRUE(fs::create_directory(folder));
    const fs::path target = folder / os::pathFromUtf8("комната.rcf");
    ASSERT_EQ(replace(target, kBytes, false), 0);
    {
        os::Replacement abandoned;
        ASSERT_EQ(abandoned.create(target), 0);
        ASSERT_EQ(abandoned.file().write(bytesOf("half a record")), 0);
        EXPECT_EQ(namesIn(folder).size(), 2u); // the temporary file beside the target
    }
    EXPECT_EQ(readBack(target), kBytes);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"комната.rcf"});

    // The rename fails (a folder stands where the file would go): the
    // failure is reported and the temporary file removed.
    const fs::path taken = folder / os::pathFromUtf8("занято");
    ASSERT_TRUE(fs::create_directory(taken));
    ASSERT_TRUE(fs::create_directory(taken / "inside"));
    EXPECT_NE(replace(taken, kBytes, false), 0);
    EXPECT_TRUE(fs::is_directory(taken / "inside"));
    EXPECT_EQ(namesIn(folder).size(), 2u);
}

TEST_F(OsFiles, AFileWrittenInPlaceKeepsItsLengthAndAReadStartsWhereAsked) {
    const fs::path target = dir / os::pathFromUtf8("файл.rcf");
    test::writeAll(os::utf8Of(target), kBytes);
    {
        os::File file;
        ASSERT_EQ(file.open(target, os::File::Mode::Write), 0);
        ASSERT_EQ(file.write(bytesOf("\r\n")), 0);
        ASSERT_EQ(file.close(), 0);
    }
    EXPECT_EQ(readBack(target), "\r\n" + kBytes.substr(2));

    os::File file;
    ASSERT_EQ(file.open(target, os::File::Mode::Read), 0);
    EXPECT_EQ(file.kind(), os::Kind::File);
    ASSERT_EQ(file.seek(9), 0);
    std::string rest(100, '\0');
    std::size_t got = 0;
    ASSERT_EQ(file.read(std::span(reinterpret_cast<unsigned char*>(rest.data()), rest.size()), got),
              0);
    EXPECT_EQ(rest.substr(0, got), kBytes.substr(9));

    os::File missing;
    EXPECT_EQ(missing.open(dir / "missing", os::File::Mode::Read), ENOENT);
    os::File folder;
    ASSERT_EQ(folder.open(dir, os::File::Mode::Read), 0);
    EXPECT_EQ(folder.kind(), os::Kind::Folder);
}

TEST(OsProgram, FindsTheExecutablesFolder) {
    const std::optional<fs::path> folder = os::executableFolder();
    ASSERT_TRUE(folder);
    EXPECT_TRUE(fs::equivalent(*folder, BRUMALO_PROGRAM_DIR));
}

TEST(OsProgram, KnowsWhoRunsIt) {
    EXPECT_TRUE(os::processRunning(os::processId()));
    EXPECT_FALSE(os::processRunning(0));
    EXPECT_FALSE(os::processRunning(std::uint64_t{1} << 40)); // no system hands out such an id
    EXPECT_FALSE(os::hostName().empty());
    EXPECT_FALSE(os::userName().empty());
}

} // namespace
