/*
 * Tests hostPathRoots, which places drive C at XDG_DATA_HOME/quelvar/drive_c, creates its standard
 * folders, and takes the working folder from the process. When that folder has been deleted, the
 * working folder is left empty. With DriveUse::Write, a drive that cannot be made raises
 * FileError. With ReadOrRemove, the roots are still returned.
 */
#include "platform/files/host_path_roots.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/files/file_error.h"

#include "tests/unit/files/deleted_working_folder.h"
#include "tests/unit/files/temp_drive.h"

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;

TEST(HostPathRootsTest, PutsDriveCInTheUsersDataFolder) {
    const TempDrive temp;
    const std::string data = temp.roots().workingFolder + "/data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);

    const PathRoots roots = hostPathRoots(DriveUse::ReadOrRemove);
    EXPECT_EQ(roots.driveC, data + "/quelvar/drive_c");
    EXPECT_TRUE(fs::is_directory(roots.driveC + "/Program Files"));
    EXPECT_TRUE(fs::is_directory(roots.driveC + "/WINDOWS/SYSTEM32"));
    EXPECT_EQ(roots.workingFolder, fs::current_path().string());
}

TEST(HostPathRootsTest, LeavesTheWorkingFolderUnknownWhenItHasBeenDeleted) {
    const TempDrive temp;
    const std::string data = temp.roots().workingFolder + "/data";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    PathRoots roots;
    {
        // The inner scope ends before the checks, so the destructor restores the working folder
        // before anything else in the test runs.
        const DeletedWorkingFolder gone(temp.roots().workingFolder);
        roots = hostPathRoots(DriveUse::Write);
    }
    EXPECT_EQ(roots.driveC, data + "/quelvar/drive_c");
    EXPECT_EQ(roots.workingFolder, "");
    // Without a working folder, an absolute C path still maps to a host location, but a bare name
    // has none.
    EXPECT_EQ(hostLocationFor("C:\\WINDOWS", roots)->path(), roots.driveC + "/WINDOWS");
    EXPECT_FALSE(hostLocationFor("WE1.wav", roots).has_value());
}

// A drive that cannot be made stops only a program that would write to it.
TEST(HostPathRootsTest, ADriveThatCannotBeMadeStopsOnlyAWriter) {
    const TempDrive temp;
    // XDG_DATA_HOME points at a plain file, so no folder can be created beneath it.
    const std::string file = temp.roots().workingFolder + "/not-a-folder";
    std::ofstream(file) << "x";
    ::setenv("XDG_DATA_HOME", file.c_str(), 1);

    try {
        hostPathRoots(DriveUse::Write);
        ADD_FAILURE() << "nothing raised";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(file + "/quelvar/drive_c"), std::string::npos)
            << error.what();
    }
    // The same setting succeeds for a reader, and the drive path it returns does not exist.
    const PathRoots roots = hostPathRoots(DriveUse::ReadOrRemove);
    EXPECT_EQ(roots.driveC, file + "/quelvar/drive_c");
    EXPECT_FALSE(fs::exists(roots.driveC));
}

}  // namespace
}  // namespace quelvar::platform
