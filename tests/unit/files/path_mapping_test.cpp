/*
 * Table tests for mapping between Windows and host paths. fullWindowsPath normalises a path and
 * makes it absolute against the working folder, sameWindowsPath compares those forms without
 * regard to case, hostLocationFor maps C: into the drive_c folder and Z: onto the host root, and
 * windowsPathFor maps back. matchCase runs against a real temporary drive, where it picks the
 * spelling found on disk for each name. The fixed roots describe a program started from a host
 * folder, from inside drive C, or from a deleted folder.
 */
#include "platform/files/path_mapping.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/unit/files/temp_drive.h"

namespace quelvar::platform {
namespace {

// Made-up host paths: the tests that use these roots compute paths only and touch no files.
const std::string kDriveC = "/home/ann/.local/share/quelvar/drive_c";
// Roots are given as drive C folder, then working folder; here the working folder is outside drive
// C, so it shows up on Z.
const PathRoots kOnZ{kDriveC, "/home/ann/media"};
const PathRoots kOnC{kDriveC, kDriveC + "/Program Files/Quelvar"};
// A process whose working folder has been deleted.
const PathRoots kNoWorkingFolder{kDriveC, ""};

struct FullPathCase {
    const char* path;
    PathRoots roots;
    // nullopt where the path cannot be made absolute or has no form these roots accept.
    std::optional<std::string> full;
};

TEST(FullWindowsPathTest, NormalisesAndResolvesAgainstTheWorkingFolder) {
    // Worked cases: "..\\x" from /home/ann/media gives Z:\home\ann\x, and ".." above a drive root
    // stays at the root. "Z:x" resolves against the working folder because that is on Z, while
    // "C:x" with that working folder lands at C:\x. A leading backslash takes the working folder's
    // drive. Empty, UNC and "//?/" paths give nullopt, as does any relative form once the working
    // folder is empty.
    const FullPathCase cases[] = {
        {"C:\\Program Files\\Quelvar", kOnZ, "C:\\Program Files\\Quelvar"},
        {"c:/program files/quelvar/", kOnZ, "C:\\program files\\quelvar"},
        {"C:\\Program Files\\\\Quelvar\\\\\\WE1.wav", kOnZ, "C:\\Program Files\\Quelvar\\WE1.wav"},
        {"Z:\\\\Files\\1.rtf", kOnZ, "Z:\\Files\\1.rtf"},
        {"C:\\a\\.\\b", kOnZ, "C:\\a\\b"},
        {"C:\\a\\..\\..\\..\\etc\\passwd", kOnZ, "C:\\etc\\passwd"},
        {"C:\\", kOnZ, "C:\\"},
        {"WE1.wav", kOnZ, "Z:\\home\\ann\\media\\WE1.wav"},
        {"..\\x", kOnZ, "Z:\\home\\ann\\x"},
        {"\\Files\\1.rtf", kOnZ, "Z:\\Files\\1.rtf"},
        {"Z:x", kOnZ, "Z:\\home\\ann\\media\\x"},
        {"C:x", kOnZ, "C:\\x"},
        {"WE1.wav", kOnC, "C:\\Program Files\\Quelvar\\WE1.wav"},
        {"\\x", kOnC, "C:\\x"},
        {"D:\\x", kOnZ, "D:\\x"},
        {"", kOnZ, std::nullopt},
        {"\\\\server\\share\\x", kOnZ, std::nullopt},
        {"//?/C:/x", kOnZ, std::nullopt},
        {"C:\\Program Files\\.\\Quelvar", kNoWorkingFolder, "C:\\Program Files\\Quelvar"},
        {"z:/home/ann", kNoWorkingFolder, "Z:\\home\\ann"},
        {"WE1.wav", kNoWorkingFolder, std::nullopt},
        {".", kNoWorkingFolder, std::nullopt},
        {"\\Files\\1.rtf", kNoWorkingFolder, std::nullopt},
        {"C:x", kNoWorkingFolder, std::nullopt},
    };
    for (const FullPathCase& c : cases) {
        // Streaming the path names the failing row.
        EXPECT_EQ(fullWindowsPath(c.path, c.roots), c.full) << c.path;
    }
}

TEST(SameWindowsPathTest, ComparesAbsoluteFormsWithoutRegardToCase) {
    const struct {
        const char* a;
        const char* b;
        PathRoots roots;
        bool same;
    } cases[] = {
        {"C:\\Program Files\\Quelvar", "C:\\Program Files\\Quelvar", kOnZ, true},
        {"c:/PROGRAM FILES/quelvar/", "C:\\Program Files\\Quelvar", kOnZ, true},
        {"C:\\Program Files\\x\\..\\.\\Quelvar", "C:\\Program Files\\Quelvar", kOnZ, true},
        {"Quelvar", "C:\\Program Files\\Quelvar", kOnC, false},
        {".", "C:\\Program Files\\Quelvar", kOnC, true},
        {".", "C:\\Program Files\\Quelvar", kNoWorkingFolder, false},
        {".", ".", kNoWorkingFolder, false},
        {"C:\\Program Files", "C:\\Program Files\\Quelvar", kOnZ, false},
        {"C:\\Program Files\\Quelvar2", "C:\\Program Files\\Quelvar", kOnZ, false},
        {"Z:\\Program Files\\Quelvar", "C:\\Program Files\\Quelvar", kOnZ, false},
        {"", "", kOnZ, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sameWindowsPath(c.a, c.b, c.roots), c.same) << c.a << " and " << c.b;
    }
}

struct HostCase {
    const char* path;
    PathRoots roots;
    std::optional<std::string> host;
};

TEST(HostLocationTest, MapsDriveCToItsFolderAndZToTheHostRoot) {
    const HostCase cases[] = {
        {"C:\\Program Files\\Quelvar\\Quelvar.exe", kOnZ,
         kDriveC + "/Program Files/Quelvar/Quelvar.exe"},
        {"C:\\WINDOWS\\SYSTEM32\\MCI32.oca", kOnZ, kDriveC + "/WINDOWS/SYSTEM32/MCI32.oca"},
        {"C:\\", kOnZ, kDriveC},
        {"C:\\..\\..", kOnZ, kDriveC},
        {"Z:\\", kOnZ, "/"},
        {"z:\\home\\ann\\Desktop", kOnZ, "/home/ann/Desktop"},
        {"WE1.wav", kOnZ, "/home/ann/media/WE1.wav"},
        {"WE1.wav", kOnC, kDriveC + "/Program Files/Quelvar/WE1.wav"},
        {"D:\\x", kOnZ, std::nullopt},
        {"\\\\server\\share", kOnZ, std::nullopt},
        {"C:\\WINDOWS", kNoWorkingFolder, kDriveC + "/WINDOWS"},
        {"WE1.wav", kNoWorkingFolder, std::nullopt},
    };
    for (const HostCase& c : cases) {
        const std::optional<HostLocation> location = hostLocationFor(c.path, c.roots);
        // Comparing path() strings makes a missing location compare equal to an expected nullopt.
        EXPECT_EQ(location ? std::optional(location->path()) : std::nullopt, c.host) << c.path;
    }
}

TEST(HostLocationTest, SeparatesTheDriveRootFromTheNamesBelowIt) {
    // A HostLocation keeps the drive's host root whole and lists the names below it separately;
    // for Z the root is "/".
    EXPECT_EQ(hostLocationFor("C:\\Program Files\\Quelvar", kOnZ),
              (HostLocation{kDriveC, {"Program Files", "Quelvar"}}));
    EXPECT_EQ(hostLocationFor("Z:\\tmp", kOnZ), (HostLocation{"/", {"tmp"}}));
}

struct WindowsCase {
    std::string host;
    const char* windows;
};

TEST(WindowsPathForTest, InsideDriveCIsOnCAndEverythingElseOnZ) {
    // Only paths inside drive_c go to C; "drive_cx" shares the prefix but is a different name, so
    // it goes to Z. Dots and doubled slashes are resolved first, and the relative "Files/1.rtf" is
    // taken from /home/ann/media.
    const WindowsCase cases[] = {
        {kDriveC, "C:\\"},
        {kDriveC + "/", "C:\\"},
        {kDriveC + "/Program Files/Quelvar", "C:\\Program Files\\Quelvar"},
        {kDriveC + "/../drive_c/WINDOWS", "C:\\WINDOWS"},
        {"/", "Z:\\"},
        {"/home/ann/media", "Z:\\home\\ann\\media"},
        {"/home/ann/.local/share/quelvar/drive_cx/a",
         "Z:\\home\\ann\\.local\\share\\quelvar\\drive_cx\\a"},
        {"/home/ann/.local/share/quelvar", "Z:\\home\\ann\\.local\\share\\quelvar"},
        {"/a/./b/../c//d", "Z:\\a\\c\\d"},
        {"Files/1.rtf", "Z:\\home\\ann\\media\\Files\\1.rtf"},
    };
    for (const WindowsCase& c : cases) {
        EXPECT_EQ(windowsPathFor(c.host, kOnZ), c.windows) << c.host;
    }
}

TEST(WindowsPathForTest, LeavesARelativePathWithoutAPlaceWhileTheWorkingFolderIsUnknown) {
    // With no working folder, a relative host path is kept relative behind ".\\", even one that
    // looks like "C:/x".
    const WindowsCase cases[] = {
        {kDriveC + "/WINDOWS", "C:\\WINDOWS"},
        {"/home/ann/Desktop", "Z:\\home\\ann\\Desktop"},
        {"Files/1.rtf", ".\\Files\\1.rtf"},
        {"C:/x", ".\\C:\\x"},
        {"", ".\\"},
    };
    for (const WindowsCase& c : cases) {
        EXPECT_EQ(windowsPathFor(c.host, kNoWorkingFolder), c.windows) << c.host;
        // Only host paths starting with '/' get a Windows form that maps back to a host location;
        // the ".\\" forms do not.
        EXPECT_EQ(hostLocationFor(c.windows, kNoWorkingFolder).has_value(), c.host[0] == '/')
            << c.host;
    }
}

TEST(WindowsPathForTest, MapsBackToTheSameHostPath) {
    for (const std::string& host : {kDriveC + "/Program Files/Quelvar", std::string("/"),
                                    std::string("/home/ann/Desktop"), kDriveC}) {
        // A round trip through windowsPathFor and hostLocationFor gives back the same host path,
        // including "/" and the drive folder itself.
        EXPECT_EQ(hostLocationFor(windowsPathFor(host, kOnZ), kOnZ)->path(), host);
    }
}

TEST(JoinWindowsPathTest, PutsExactlyOneBackslashBetween) {
    const struct {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"Z:\\media", "\\Files\\1.rtf", "Z:\\media\\Files\\1.rtf"},
        {"Z:\\", "\\Files\\1.rtf", "Z:\\Files\\1.rtf"},
        {"C:\\Program Files\\Quelvar", "WE1.wav", "C:\\Program Files\\Quelvar\\WE1.wav"},
        {"C:\\Program Files\\Quelvar\\", "WE1.wav", "C:\\Program Files\\Quelvar\\WE1.wav"},
        {"", "WE1.wav", "WE1.wav"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joinWindowsPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
    }
}

class MatchCaseTest : public ::testing::Test {
  protected:
    std::string matched(std::string_view windowsPath) {
        // The dereference relies on every path passed here lying on drive C of the temp drive, so
        // a location always exists.
        return matchCase(*hostLocationFor(windowsPath, drive.roots()));
    }

    TempDrive drive;
};

TEST_F(MatchCaseTest, TakesTheSpellingOnDiskWhenTheExactNameIsMissing) {
    // The file is written in one spelling; each lookup below, in any case, resolves to that
    // spelling.
    drive.write("C:\\Program Files\\Quelvar\\Quelvar.exe", "program");
    const std::string folder = drive.roots().driveC + "/Program Files/Quelvar";
    EXPECT_EQ(matched("C:\\Program Files\\Quelvar\\Quelvar.exe"), folder + "/Quelvar.exe");
    EXPECT_EQ(matched("C:\\Program Files\\Quelvar\\Quelvar.EXE"), folder + "/Quelvar.exe");
    EXPECT_EQ(matched("c:\\PROGRAM FILES\\quelvar\\quelvar.exe"), folder + "/Quelvar.exe");
}

TEST_F(MatchCaseTest, KeepsNamesBelowAMissingOneAsGiven) {
    // "program files" is corrected from disk, but "Missing" is not found, so it and every name
    // below it keep the given spelling.
    EXPECT_EQ(matched("C:\\program files\\Missing\\Sub\\X.wav"),
              drive.roots().driveC + "/Program Files/Missing/Sub/X.wav");
}

TEST_F(MatchCaseTest, PrefersTheExactNameAmongVariants) {
    // The host is case-sensitive, so both files exist side by side.
    drive.write("C:\\a.txt", "lower");
    drive.write("C:\\A.txt", "upper");
    EXPECT_EQ(matched("C:\\A.txt"), drive.roots().driveC + "/A.txt");
    // Neither name matches "a.TXT" exactly, so the first in byte order wins: 'A' sorts before 'a'.
    EXPECT_EQ(matched("C:\\a.TXT"), drive.roots().driveC + "/A.txt");  // first in byte order

    drive.write("C:\\sub\\a.txt", "lower");
    drive.write("C:\\sub\\A.txt", "upper");
    // "SUB" resolves to the only folder, "sub", and then "a.txt" matches exactly, so the
    // upper-case variant is not taken.
    EXPECT_EQ(matched("C:\\SUB\\a.txt"), drive.roots().driveC + "/sub/a.txt");
}

}  // namespace
}  // namespace quelvar::platform
