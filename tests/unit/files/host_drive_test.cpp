/*
 * Tests createDriveOnFirstUse on a temporary tree: a missing drive C is made with the folders of a
 * fresh system, an existing one is left alone, and a folder that cannot be made is named in a
 * FileError.
 */
#include "platform/files/host_drive.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/file_error.h"
#include "tests/unit/files/temp_drive.h"

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;

class HostDriveTest : public ::testing::Test {
  protected:
    // The folder above the temp drive's C folder, used as a scratch place outside the drive.
    std::string top() const { return fs::path(temp.roots().driveC).parent_path().string(); }

    TempDrive temp;
};

TEST_F(HostDriveTest, MakesTheDriveWithTheFoldersOfAFreshSystem) {
    const std::string driveC = top() + "/share/quelvar/drive_c";
    createDriveOnFirstUse(driveC);
    EXPECT_TRUE(fs::is_directory(driveC + "/Program Files"));
    EXPECT_TRUE(fs::is_directory(driveC + "/WINDOWS/SYSTEM32"));
}

TEST_F(HostDriveTest, LeavesAnExistingDriveAsItIs) {
    const std::string driveC = temp.roots().driveC;
    // With the drive folder present, the removed Program Files is not made again, so an existing
    // drive folder is enough to skip creation.
    fs::remove(driveC + "/Program Files");
    createDriveOnFirstUse(driveC);
    EXPECT_FALSE(fs::exists(driveC + "/Program Files"));
}

TEST_F(HostDriveTest, NamesTheFolderItCouldNotMake) {
    // A Z path reaches the host file system directly, so this puts a plain file where the new
    // drive's parent folder must go, and the error names the Program Files path under it.
    temp.write("Z:" + top() + "/blocker", "a file where a folder must go");
    try {
        createDriveOnFirstUse(top() + "/blocker/drive_c");
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), top() + "/blocker/drive_c/Program Files");
        EXPECT_NE(std::string(error.what()).find("Could not create the folder '"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace quelvar::platform
