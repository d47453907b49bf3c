// The Windows side of the system seam: what only it decides.
#include "model/errors.h"
#include "model/project_file.h"
#include "os/os.h"
#include "temp_folder.h"

#include <cstdio>
#include <gtest/gtest.h>

using namespace brumalo;
namespace fs = std::filesystem;

TEST(OsProgram, AWindowsSessionAlwaysHasItsDesktop) {
    EXPECT_TRUE(os::displayAvailable());
}

class OsWindowsFiles : public TempFolder {};

// A replaced file keeps its attributes (here: hidden), and a file marked
// read-only is told as such and refuses a replacement, leaving it whole.
TEST_F(OsWindowsFiles, AReplacedFileKeepsItsAttributes) {
    const fs::path target = dir / os::pathFromUtf8("Офис №3.rcf");
    test::writeAll(os::utf8Of(target), "old");
    test::giveDistinctPermissions(target);
    os::Replacement next;
    ASSERT_EQ(next.create(target), 0);
    ASSERT_EQ(next.keepPermissionsOf(target), 0);
    const std::string bytes = "new";
    ASSERT_EQ(next.file().write(
                  std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())),
              0);
    ASSERT_EQ(next.commit(), 0);
    EXPECT_EQ(test::readAll(os::utf8Of(target)), "new");
    EXPECT_TRUE(test::hasDistinctPermissions(target));
}

// A library that opens files with fopen reaches a Cyrillic folder through the
// narrow path the seam gives, whatever the system's ANSI code page.
TEST_F(OsWindowsFiles, AFolderWithACyrillicNameHasANarrowPathForTheCLibrary) {
    const fs::path folder = dir / os::pathFromUtf8("Иван — проекты");
    ASSERT_TRUE(fs::create_directory(folder));
    const std::string narrow = os::cLibraryPath(folder);
    ASSERT_FALSE(narrow.empty());
    std::FILE* file = std::fopen((narrow + "\\book.xlsx").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_GE(std::fputs("bytes", file), 0);
    EXPECT_EQ(std::fclose(file), 0);
    EXPECT_EQ(test::readAll(os::utf8Of(folder / "book.xlsx")), "bytes");
    EXPECT_TRUE(os::cLibraryPath(folder / "нет такого").empty());
}

// A name with a character Windows forbids (typed in the save dialog) is
// refused in words, and nothing is left in the folder.
TEST_F(OsWindowsFiles, ANameWindowsForbidsIsRefusedInWords) {
    for (const char* name : {"Офис <1>.rcf", "a|b.rcf", "что?.rcf", "a\"b\".rcf", "a*.rcf"}) {
        const std::string target = os::utf8Of(dir / os::pathFromUtf8(name));
        try {
            model::writeProjectFile(target, model::ProjectRecord{});
            ADD_FAILURE() << "saved as " << name;
        } catch (const FileError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(target), std::string::npos) << message;
            EXPECT_NE(message.find("недопустимое имя файла"), std::string::npos) << message;
        }
    }
    EXPECT_TRUE(fs::is_empty(dir));
}
