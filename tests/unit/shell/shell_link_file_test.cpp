/*
 * Tests saving and loading shell links as files on a scratch drive, where saveShellLink writes the
 * encoded bytes at a Windows path mapped through the drive's roots and loadShellLink reads them
 * back. One test checks that a save takes over any file of that name, even one differing only in
 * letter case, and leaves exactly one entry holding the new bytes. The other runs each failing
 * save or load and compares the whole message, which names the link and a Windows-style reason,
 * and then checks that no name ending in ".partial" is left in the desktop folder.
 */
#include "platform/shell/shell_link_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/unit/failure_of.h"
#include "tests/unit/files/temp_drive.h"

namespace quelvar::platform {
namespace {

using quelvar::testing::failureOf;

namespace fs = std::filesystem;

constexpr const char* kDesktop = "C:\\Users\\ann\\Desktop";
constexpr const char* kLink = "C:\\Users\\ann\\Desktop\\Quelvar.lnk";

ShellLink aLink() {
    ShellLink link;
    link.targetPath = "C:\\Program Files\\Quelvar\\Quelvar.EXE";
    link.workingDirectory = "C:\\Program Files\\Quelvar";
    link.iconLocation = link.targetPath;
    link.showCommand = 0;
    return link;
}

// Lists the names of the entries directly in a folder, as stored on the host. A test can then
// check the letter case that was kept and spot any leftover file beside the link.
std::set<std::string> namesIn(const TempDrive& drive, std::string_view folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(drive.host(folder))) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(ShellLinkFileTest, SavesTheLinkWholeOverWhateverHadItsName) {
    const std::vector<std::uint8_t> bytes = encodeShellLink(aLink());
    // The cases are no earlier file, a 5000-byte file whose tail would survive a save that did not
    // shorten it, and "QUELVAR.LNK", which must be reused rather than gain a "Quelvar.lnk"
    // sibling.
    const struct {
        const char* existing;
        std::string content;
    } cases[] = {
        {nullptr, ""},
        {"Quelvar.lnk", std::string(5000, 'x')},
        {"QUELVAR.LNK", "an older link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.existing ? c.existing : "nothing");
        // Each case gets a fresh drive, so files left by one case cannot satisfy the next.
        TempDrive drive;
        fs::create_directories(drive.host(kDesktop));
        const std::string name = c.existing ? c.existing : "Quelvar.lnk";
        const std::string existing = std::string(kDesktop) + "\\" + name;
        if (c.existing) {
            drive.write(existing, c.content);
        }

        saveShellLink(kLink, aLink(), drive.roots());

        // Exactly one entry, under the name it already had: for "QUELVAR.LNK" the set is
        // {"QUELVAR.LNK"} alone.
        EXPECT_EQ(namesIn(drive, kDesktop), std::set<std::string>{name});
        // Compared byte for byte with the encoding, so the old 5000 'x' bytes must be gone rather
        // than partly overwritten.
        EXPECT_EQ(drive.read(existing), std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(loadShellLink(kLink, drive.roots()), aLink());
    }
}

TEST(ShellLinkFileTest, FailuresNameTheLinkAndTheReason) {
    // Each case runs one action on a fresh drive, and failureOf turns the error it throws into its
    // message text.
    const struct {
        const char* what;
        std::function<void(const TempDrive&)> act;
        std::string message;
    } cases[] = {
        {"saving into a missing folder",
         [](const TempDrive& drive) {
             saveShellLink("C:\\Users\\bob\\Desktop\\Quelvar.lnk", aLink(), drive.roots());
         },
         "Could not save the shortcut 'C:\\Users\\bob\\Desktop\\Quelvar.lnk': The system cannot "
         "find the path specified."},
        {"saving over a folder",
         [](const TempDrive& drive) {
             // A folder standing at the link's own path makes the save fail with "Access is
             // denied", not with a missing-path reason.
             fs::create_directories(drive.host(kLink));
             saveShellLink(kLink, aLink(), drive.roots());
         },
         "Could not save the shortcut 'C:\\Users\\ann\\Desktop\\Quelvar.lnk': Access is denied."},
        {"saving on a drive that does not exist",
         [](const TempDrive& drive) { saveShellLink("D:\\Quelvar.lnk", aLink(), drive.roots()); },
         "Could not save the shortcut 'D:\\Quelvar.lnk': The system cannot find the path "
         "specified."},
        {"reading a missing link",
         [](const TempDrive& drive) { loadShellLink(kLink, drive.roots()); },
         "Could not read the shortcut 'C:\\Users\\ann\\Desktop\\Quelvar.lnk': The system cannot "
         "find the file specified."},
        {"reading a text",
         [](const TempDrive& drive) {
             // Real file content that is not shell link bytes, so loading fails on the format and
             // not on access.
             drive.write(kLink, "[InternetShortcut]\nURL=https://example.org/\n");
             loadShellLink(kLink, drive.roots());
         },
         "Could not read the shortcut 'C:\\Users\\ann\\Desktop\\Quelvar.lnk': it is not a shell "
         "link."},
        {"reading a folder",
         [](const TempDrive& drive) {
             fs::create_directories(drive.host(kLink));
             loadShellLink(kLink, drive.roots());
         },
         "Could not read the shortcut 'C:\\Users\\ann\\Desktop\\Quelvar.lnk': it is not a shell "
         "link."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDrive drive;
        // The desktop exists in every case, so bob's missing desktop is the only cause in the
        // first case, and namesIn can list the folder afterwards.
        fs::create_directories(drive.host(kDesktop));

        EXPECT_EQ(failureOf([&] { c.act(drive); }), c.message);

        // Whatever failed, no name ending in ".partial" may remain next to the link.
        for (const std::string& name : namesIn(drive, kDesktop)) {
            EXPECT_FALSE(name.ends_with(".partial")) << name;
        }
    }
}

}  // namespace
}  // namespace quelvar::platform
