#include "platform/shell/host_shell.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "tests/unit/files/temp_drive.h"

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;

TEST(HostShellTest, MapsTheDesktopWithTheRootsItWasGiven) {
    const TempDrive drive;
    const std::string home = drive.host("C:\\Users\\ann");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    // The machine's own drive C: lies elsewhere, in the user's data folder.
    ::setenv("XDG_DATA_HOME", (drive.roots().workingFolder + "/data").c_str(), 1);

    HostShell shell(drive.roots());

    EXPECT_EQ(shell.desktopFolder(), "C:\\Users\\ann\\Desktop");
    EXPECT_TRUE(fs::is_directory(home + "/Desktop"));
}

}  // namespace
}  // namespace quelvar::platform
