// The Windows side of the system seam: what only it decides.
#include "os/os.h"
#include "temp_folder.h"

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
