// The Windows side of the system seam: what only it decides.
#include "model/errors.h"
#include "model/project_file.h"
#include "os/os.h"
#include "temp_folder.h"
#include "test_system.h"

#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

// Text written to a console window reaches it as the console's own
// characters, Russian included, whatever the console's code page; each "\n"
// starts a line. Read back from the console's screen.
TEST(OsConsole, RussianTextIsShownInAConsoleAsWritten) {
    const test::ConsoleScreen screen;
    ASSERT_TRUE(screen.ok());
    ASSERT_TRUE(os::writeOut(os::Stream::Out, "Офис №3: Qполн = 1,5 кВт\n"));
    ASSERT_TRUE(os::writeOut(os::Stream::Out, "Ёмкость — «да»\n"));
    EXPECT_EQ(screen.line(0), "Офис №3: Qполн = 1,5 кВт");
    EXPECT_EQ(screen.line(1), "Ёмкость — «да»");
    EXPECT_EQ(screen.line(2), "");
}

// Patterns among the arguments become the names that match them in their
// folder, sorted by name with case ignored, the folder part as typed; what
// matches nothing, an option, "/?" and the program's own name stay as typed.
TEST_F(OsWindowsFiles, PatternsAmongTheArgumentsAreExpandedInTheirFolder) {
    for (const char* name : {"Склад.rcf", "офис 2.rcf", "Офис 1.rcf", "Офис 1.rcs"})
        test::writeAll(os::utf8Of(dir / os::pathFromUtf8(name)), "x");
    fs::create_directory(dir / os::pathFromUtf8("Архив"));
    const std::string at = os::utf8Of(dir) + "/";
    using Args = std::vector<std::string>;
    const struct {
        Args typed;
        Args expanded;
    } cases[] = {
        {{"*.rcf"}, {at + "Офис 1.rcf", at + "офис 2.rcf", at + "Склад.rcf"}},
        {{"офис ?.RCF"}, {at + "Офис 1.rcf", at + "офис 2.rcf"}},
        {{"Офис 1.*", "Арх*"}, {at + "Офис 1.rcf", at + "Офис 1.rcs", at + "Архив"}},
        {{"*.xyz"}, {at + "*.xyz"}},
        {{"Ар*/x.rcf"}, {at + "Ар*/x.rcf"}},
        {{"Склад.rcf"}, {at + "Склад.rcf"}},
    };
    for (const auto& c : cases) {
        Args typed{"brumalo-cli*.exe", "calc", "--db=*.mdb", "/?"};
        Args expanded = typed;
        for (const std::string& arg : c.typed)
            typed.push_back(at + arg);
        for (const std::string& arg : c.expanded)
            expanded.push_back(arg);
        EXPECT_EQ(os::expandArguments(typed), expanded) << c.typed.front();
    }
    // A pattern left as typed is a missing file when read, as on Linux.
    os::File file;
    EXPECT_EQ(file.open(dir / "*.xyz", os::File::Mode::Read), ENOENT);
}
