/*
 * Tests PosixFileSystem against a real temporary drive, checking that host file operations report
 * the Win32 error codes a Windows program would see. Each test works in C:\Program Files\Quelvar,
 * which the fixture creates. Names match without regard to case, and host write permission and
 * dot-names stand in for the read-only and hidden attributes. A link counts as an entry of its
 * own, and opens follow exclusive sharing rules. The file system takes its roots from a lambda
 * over the fixture's drive.
 */
#include "platform/files/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/unit/files/temp_drive.h"

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolder = "C:\\Program Files\\Quelvar";

std::string in(std::string_view name) {
    // Joins with exactly one backslash, since kFolder has no trailing one.
    return std::string(kFolder) + "\\" + std::string(name);
}

class PosixFileSystemTest : public ::testing::Test {
  protected:
    // files is declared after drive, so drive already exists when the lambda is stored, and the
    // lambda reads drive.roots() through this.
    PosixFileSystemTest() : files([this] { return drive.roots(); }) {
        fs::create_directory(drive.host(kFolder));
    }

    void makeReadOnly(std::string_view windowsPath) {
        // Clearing every write bit is what gives a host file the read-only attribute in the cases
        // below.
        fs::permissions(drive.host(windowsPath),
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }

    void link(std::string_view target, std::string_view windowsPath) {
        // The link points at the target's host path, so it resolves on the host like any symbolic
        // link.
        fs::create_symlink(drive.host(target), drive.host(windowsPath));
    }

    // The folder holds an ordinary, a read-only and a hidden file, a
    // sub-folder and a link to that sub-folder.
    void fillFolder() {
        drive.write(in("plain.txt"), "plain");
        drive.write(in("locked.txt"), "locked");
        makeReadOnly(in("locked.txt"));
        drive.write(in(".hidden"), "hidden");
        drive.write(in("Sub\\inner.wav"), "inner");
        link(in("Sub"), in("link"));
    }

    std::vector<FoundEntry> found(std::string_view path, Attributes mask) {
        FileResult<std::vector<FoundEntry>> result = files.findFiles(path, mask);
        // A failed search becomes an empty list, so a case expecting {} passes on a not-found
        // error as well as on an empty result.
        return result.ok() ? result.value() : std::vector<FoundEntry>{};
    }

    TempDrive drive;
    PosixFileSystem files;
};

TEST_F(PosixFileSystemTest, ExactSearchReportsAnEntryOnlyWhenTheMaskAdmitsIt) {
    fillFolder();
    const struct {
        const char* name;
        Attributes mask;
        std::vector<FoundEntry> found;
    } cases[] = {
        {"plain.txt", kAttributeNormal, {{"plain.txt", kAttributeNormal}}},
        {"PLAIN.TXT", kAttributeNormal, {{"plain.txt", kAttributeNormal}}},
        {"locked.txt", kAttributeNormal, {{"locked.txt", kAttributeReadOnly}}},
        {".hidden", kAttributeNormal, {}},
        {".hidden", kAttributeHidden, {{".hidden", kAttributeHidden}}},
        {"Sub", kAttributeNormal, {}},
        {"Sub", kAttributeFolder, {{"Sub", kAttributeFolder}}},
        {"link", kAttributeFolder, {{"link", kAttributeNormal}}},
        {"missing.txt", 23, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(found(in(c.name), c.mask), c.found) << c.name << " mask " << c.mask;
    }
}

TEST_F(PosixFileSystemTest, ExactSearchTellsAMissingFileFromAMissingFolder) {
    drive.write(in("plain.txt"), "plain");
    const struct {
        std::string path;
        Win32Error error;
    } cases[] = {
        {in("missing.txt"), win32::kFileNotFound},  {in(".hidden-missing"), win32::kFileNotFound},
        {in("plain.txt\\x"), win32::kPathNotFound}, {in("NoFolder\\x.wav"), win32::kPathNotFound},
        {"D:\\x.wav", win32::kPathNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files.findFiles(c.path, 23).error(), c.error) << c.path;
        // lastError is checked after each call to show it mirrors the returned error.
        EXPECT_EQ(files.lastError(), c.error) << c.path;
    }
}

TEST_F(PosixFileSystemTest, ListingFollowsMaskAndPatternAndNeverEntersALink) {
    fillFolder();
    // Entries come back in the order shown, here alphabetical without regard to case. The link is
    // listed as a normal entry and is not searched.
    EXPECT_EQ(found(in("*.*"), 23), (std::vector<FoundEntry>{{".hidden", kAttributeHidden},
                                                             {"link", kAttributeNormal},
                                                             {"locked.txt", kAttributeReadOnly},
                                                             {"plain.txt", kAttributeNormal},
                                                             {"Sub", kAttributeFolder}}));
    EXPECT_EQ(found(in("*.*"), kAttributeNormal),
              (std::vector<FoundEntry>{{"link", kAttributeNormal},
                                       {"locked.txt", kAttributeReadOnly},
                                       {"plain.txt", kAttributeNormal}}));
    // Patterns match without regard to case, and "?" stands for one character; a mask of 0 still
    // admits the normal file.
    EXPECT_EQ(found(in("*.TXT"), 23), (std::vector<FoundEntry>{{"locked.txt", kAttributeReadOnly},
                                                               {"plain.txt", kAttributeNormal}}));
    EXPECT_EQ(found(in("p?ain.*"), 0), (std::vector<FoundEntry>{{"plain.txt", kAttributeNormal}}));
    EXPECT_EQ(found(in("Sub\\*"), 23), (std::vector<FoundEntry>{{"inner.wav", kAttributeNormal}}));
}

TEST_F(PosixFileSystemTest, ListingFailsOnAMissingFolderAndOnNoMatch) {
    drive.write(in("plain.txt"), "plain");
    EXPECT_EQ(files.findFiles(in("Nothing\\*.*"), 23).error(), win32::kPathNotFound);
    // A missing folder gives kPathNotFound, while an existing folder with no match gives
    // kFileNotFound.
    EXPECT_EQ(files.findFiles(in("*.wav"), 23).error(), win32::kFileNotFound);
}

TEST_F(PosixFileSystemTest, SettingNormalAttributesMakesAnEntryWritable) {
    drive.write(in("locked.txt"), "locked");
    makeReadOnly(in("locked.txt"));
    EXPECT_EQ(files.attributes(in("locked.txt")).value(), kAttributeReadOnly);

    // Setting normal attributes restores the owner's write bit on the host file; setting read-only
    // takes it away again.
    ASSERT_TRUE(files.setAttributes(in("locked.txt"), kAttributeNormal).ok());
    EXPECT_EQ(files.attributes(in("locked.txt")).value(), kAttributeNormal);
    EXPECT_NE(fs::status(drive.host(in("locked.txt"))).permissions() & fs::perms::owner_write,
              fs::perms::none);

    ASSERT_TRUE(files.setAttributes(in("locked.txt"), kAttributeReadOnly).ok());
    EXPECT_EQ(files.attributes(in("locked.txt")).value(), kAttributeReadOnly);
    EXPECT_EQ(files.attributes(in("missing")).error(), win32::kFileNotFound);
}

TEST_F(PosixFileSystemTest, AttributesOfALinkAreTheLinksOwn) {
    drive.write("C:\\outside\\target.txt", "keep");
    makeReadOnly("C:\\outside\\target.txt");
    link("C:\\outside\\target.txt", in("link"));

    EXPECT_EQ(files.attributes(in("link")).value(), kAttributeNormal);
    // Changing the link's attributes leaves the read-only target as it was.
    ASSERT_TRUE(files.setAttributes(in("link"), kAttributeNormal).ok());
    EXPECT_EQ(files.attributes("C:\\outside\\target.txt").value(), kAttributeReadOnly);
}

TEST_F(PosixFileSystemTest, DeleteFileRefusesWhatThePlatformWouldRefuse) {
    fillFolder();
    // This handle is kept open, so deleting plain.txt below meets a sharing violation.
    ASSERT_TRUE(files.openForRead(in("plain.txt")).ok());
    const struct {
        std::string path;
        Win32Error error;
    } cases[] = {
        {in("locked.txt"), win32::kAccessDenied},     {in("Sub"), win32::kAccessDenied},
        {in("plain.txt"), win32::kSharingViolation},  {in("missing.txt"), win32::kFileNotFound},
        {in("Missing\\x.txt"), win32::kPathNotFound},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files.deleteFile(c.path).error(), c.error) << c.path;
        EXPECT_EQ(files.lastError(), c.error) << c.path;
    }
    // Failed deletes leave both files in place.
    EXPECT_TRUE(drive.exists(in("locked.txt")));
    EXPECT_TRUE(drive.exists(in("plain.txt")));
}

TEST_F(PosixFileSystemTest, DeleteFileRemovesAReadOnlyFileOnceMadeNormal) {
    drive.write(in("locked.txt"), "locked");
    makeReadOnly(in("locked.txt"));
    ASSERT_TRUE(files.setAttributes(in("locked.txt"), kAttributeNormal).ok());
    // The delete finds the file through a name in different case once its write bit is back.
    EXPECT_TRUE(files.deleteFile(in("LOCKED.txt")).ok());
    EXPECT_EQ(files.lastError(), win32::kSuccess);
    EXPECT_FALSE(drive.exists(in("locked.txt")));
}

TEST_F(PosixFileSystemTest, DeletingALinkRemovesTheLinkAndNotItsTarget) {
    drive.write("C:\\outside\\target.txt", "keep");
    link("C:\\outside\\target.txt", in("file-link"));
    link("C:\\outside", in("folder-link"));

    EXPECT_TRUE(files.deleteFile(in("file-link")).ok());
    // A link to a folder is not a folder to removeFolder, but deleteFile removes it and leaves the
    // target's contents intact.
    EXPECT_EQ(files.removeFolder(in("folder-link")).error(), win32::kDirectoryNameInvalid);
    EXPECT_TRUE(files.deleteFile(in("folder-link")).ok());
    EXPECT_FALSE(drive.exists(in("file-link")));
    EXPECT_FALSE(drive.exists(in("folder-link")));
    EXPECT_EQ(drive.read("C:\\outside\\target.txt"), "keep");
}

TEST_F(PosixFileSystemTest, CreateAndRemoveFolder) {
    EXPECT_TRUE(files.createFolder(in("New")).ok());
    EXPECT_EQ(files.attributes(in("New")).value(), kAttributeFolder);
    EXPECT_EQ(files.createFolder(in("New")).error(), win32::kAlreadyExists);
    EXPECT_EQ(files.createFolder(in("A\\B")).error(), win32::kPathNotFound);
    // Creating a folder that already exists, here the fixture's own folder, gives kAlreadyExists,
    // and a missing parent gives kPathNotFound.
    EXPECT_EQ(files.createFolder("C:\\Program Files\\Quelvar").error(), win32::kAlreadyExists);

    drive.write(in("New\\x.txt"), "x");
    EXPECT_EQ(files.removeFolder(in("New")).error(), win32::kDirectoryNotEmpty);
    EXPECT_EQ(files.removeFolder(in("New\\x.txt")).error(), win32::kDirectoryNameInvalid);
    ASSERT_TRUE(files.deleteFile(in("New\\x.txt")).ok());
    makeReadOnly(in("New"));
    // A read-only folder cannot be removed until setAttributes makes it normal; the removal then
    // works through a name in different case.
    EXPECT_EQ(files.removeFolder(in("New")).error(), win32::kAccessDenied);
    ASSERT_TRUE(files.setAttributes(in("New"), kAttributeNormal).ok());
    EXPECT_TRUE(files.removeFolder(in("new")).ok());
    EXPECT_FALSE(drive.exists(in("New")));
    // Once removed, the folder is reported as a missing file, not a missing path, because its
    // parent still exists.
    EXPECT_EQ(files.removeFolder(in("New")).error(), win32::kFileNotFound);
}

TEST_F(PosixFileSystemTest, OpenForReadWriteCreatesOrKeepsWithoutTruncating) {
    const FileResult<FileHandle> created = files.openForReadWrite(in("new.bin"));
    ASSERT_TRUE(created.ok());
    // A newly created file leaves lastError at kSuccess, while opening an existing one below sets
    // kAlreadyExists even though the open succeeds.
    EXPECT_EQ(files.lastError(), win32::kSuccess);
    ASSERT_TRUE(files.close(created.value()).ok());
    EXPECT_EQ(drive.read(in("new.bin")), "");

    drive.write(in("old.bin"), "0123456789");
    const FileResult<FileHandle> kept = files.openForReadWrite(in("OLD.BIN"));
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(files.lastError(), win32::kAlreadyExists);
    const std::uint8_t head[] = {'a', 'b'};
    EXPECT_EQ(files.write(kept.value(), head).value(), 2u);
    ASSERT_TRUE(files.close(kept.value()).ok());
    // The file is not truncated: two bytes written at the start replace "01" and leave
    // "ab23456789".
    EXPECT_EQ(drive.read(in("old.bin")), "ab23456789");
}

TEST_F(PosixFileSystemTest, OpensRefuseWhatThePlatformWouldRefuse) {
    drive.write(in("locked.txt"), "locked");
    makeReadOnly(in("locked.txt"));
    drive.write(in("Sub\\x"), "x");
    const struct {
        std::string path;
        bool forWriting;
        Win32Error error;
    } cases[] = {
        {in("missing.txt"), false, win32::kFileNotFound},
        {in("Missing\\x.txt"), false, win32::kPathNotFound},
        {in("Missing\\x.txt"), true, win32::kPathNotFound},
        {in("Sub"), false, win32::kAccessDenied},
        {in("Sub"), true, win32::kAccessDenied},
        {in("locked.txt"), true, win32::kAccessDenied},
        {"Q:\\x.txt", false, win32::kPathNotFound},
    };
    for (const auto& c : cases) {
        const FileResult<FileHandle> handle =
            c.forWriting ? files.openForReadWrite(c.path) : files.openForRead(c.path);
        EXPECT_EQ(handle.error(), c.error) << c.path;
        EXPECT_EQ(files.lastError(), c.error) << c.path;
    }
    // The read-only file still opens for reading.
    EXPECT_TRUE(files.openForRead(in("locked.txt")).ok());
}

TEST_F(PosixFileSystemTest, AnExclusiveOpenerSharesWithNobody) {
    drive.write(in("a.bin"), "a");
    const FileResult<FileHandle> reader1 = files.openForRead(in("a.bin"));
    const FileResult<FileHandle> reader2 = files.openForRead(in("a.bin"));
    ASSERT_TRUE(reader1.ok() && reader2.ok());
    // Readers share with each other, but a read-write open is refused while any reader holds the
    // file.
    EXPECT_EQ(files.openForReadWrite(in("a.bin")).error(), win32::kSharingViolation);
    ASSERT_TRUE(files.close(reader1.value()).ok());
    ASSERT_TRUE(files.close(reader2.value()).ok());

    const FileResult<FileHandle> writer = files.openForReadWrite(in("a.bin"));
    ASSERT_TRUE(writer.ok());
    EXPECT_EQ(files.openForRead(in("a.bin")).error(), win32::kSharingViolation);
    EXPECT_EQ(files.openForReadWrite(in("a.bin")).error(), win32::kSharingViolation);
    // While a writer holds the file, every other open and a delete are refused; after it closes,
    // reading works again.
    EXPECT_EQ(files.deleteFile(in("a.bin")).error(), win32::kSharingViolation);
    ASSERT_TRUE(files.close(writer.value()).ok());
    EXPECT_TRUE(files.openForRead(in("a.bin")).ok());
}

TEST_F(PosixFileSystemTest, ReadFillsTheBufferUntilTheFileEnds) {
    drive.write(in("five.bin"), "12345");
    const FileHandle handle = files.openForRead(in("five.bin")).value();
    std::vector<std::uint8_t> buffer(3);
    EXPECT_EQ(files.read(handle, buffer).value(), 3u);
    // Five bytes in a three-byte buffer give reads of 3, then 2, leaving "45" at the front of the
    // buffer.
    EXPECT_EQ(files.read(handle, buffer).value(), 2u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 2), "45");
    // Reading at the end returns 0 with kSuccess rather than an error.
    EXPECT_EQ(files.read(handle, buffer).value(), 0u);
    EXPECT_EQ(files.lastError(), win32::kSuccess);
}

TEST_F(PosixFileSystemTest, HandleCallsRefuseAHandleThatIsNotOpen) {
    drive.write(in("a.bin"), "a");
    const FileHandle handle = files.openForRead(in("a.bin")).value();
    ASSERT_TRUE(files.close(handle).ok());
    std::vector<std::uint8_t> buffer(1);
    EXPECT_EQ(files.read(handle, buffer).error(), win32::kInvalidHandle);
    EXPECT_EQ(files.write(handle, buffer).error(), win32::kInvalidHandle);
    EXPECT_EQ(files.flush(handle).error(), win32::kInvalidHandle);
    EXPECT_EQ(files.close(handle).error(), win32::kInvalidHandle);
    // Every handle call on a closed handle gives kInvalidHandle, and so does handle 0, which was
    // never opened.
    EXPECT_EQ(files.read(0, buffer).error(), win32::kInvalidHandle);
}

TEST_F(PosixFileSystemTest, AFailedCloseIsReported) {
    drive.write(in("a.bin"), "a");
    const FileHandle handle = files.openForReadWrite(in("a.bin")).value();
    // The one close that a local disk refuses: a descriptor already gone.
    ASSERT_EQ(::close(handle), 0);
    // The descriptor was closed behind the file system's back, so its own close fails and the
    // failure is reported instead of being hidden.
    EXPECT_EQ(files.close(handle).error(), win32::kInvalidHandle);
    EXPECT_EQ(files.lastError(), win32::kInvalidHandle);
}

TEST_F(PosixFileSystemTest, FileLengthIsForFilesOnly) {
    drive.write(in("ten.bin"), "0123456789");
    EXPECT_EQ(files.fileLength(in("TEN.bin")).value(), 10u);
    // The length is found through a name in different case; a folder has no file length and gives
    // kFileNotFound.
    EXPECT_EQ(files.fileLength(kFolder).error(), win32::kFileNotFound);
    EXPECT_EQ(files.fileLength(in("missing.bin")).error(), win32::kFileNotFound);
    EXPECT_EQ(files.fileLength(in("Missing\\x.bin")).error(), win32::kPathNotFound);
}

TEST_F(PosixFileSystemTest, RenameNeverReplacesAnExistingEntry) {
    drive.write(in("a.partial"), "new");
    drive.write(in("b.wav"), "old");
    // The rename is refused even though the existing name differs only in case, and both files
    // keep their contents.
    EXPECT_EQ(files.rename(in("a.partial"), in("B.WAV")).error(), win32::kAlreadyExists);
    EXPECT_EQ(drive.read(in("b.wav")), "old");
    EXPECT_EQ(drive.read(in("a.partial")), "new");

    EXPECT_TRUE(files.rename(in("a.partial"), in("a.wav")).ok());
    EXPECT_EQ(drive.read(in("a.wav")), "new");
    EXPECT_FALSE(drive.exists(in("a.partial")));
    EXPECT_EQ(files.rename(in("a.partial"), in("c.wav")).error(), win32::kFileNotFound);
    // A missing source gives kFileNotFound, and a missing destination folder gives kPathNotFound.
    EXPECT_EQ(files.rename(in("a.wav"), in("Missing\\a.wav")).error(), win32::kPathNotFound);
}

TEST_F(PosixFileSystemTest, AFileThatComesToCarryAProgramsNameMayBeRun) {
    auto runnable = [&](const char* name) {
        // Checks the host execute permission of the file.
        return ::access(drive.host(in(name)).c_str(), X_OK) == 0;
    };
    ASSERT_TRUE(files.openForReadWrite(in("Created.EXE")).ok());
    ASSERT_TRUE(files.openForReadWrite(in("Created.wav")).ok());
    drive.write(in("Quelvar.exe.partial"), "program");
    ASSERT_TRUE(files.rename(in("Quelvar.exe.partial"), in("Quelvar.exe")).ok());

    // A file created with a name ending in ".EXE", or renamed to one ending in ".exe", becomes
    // runnable; a ".wav" file does not.
    EXPECT_TRUE(runnable("Created.EXE"));
    EXPECT_FALSE(runnable("Created.wav"));
    EXPECT_TRUE(runnable("Quelvar.exe"));
}

TEST_F(PosixFileSystemTest, RelativePathsStartAtTheWorkingFolder) {
    // The file is written through the Windows form of a path in the working folder, so the
    // relative lookups below find it in any case, and so does a relative pattern.
    drive.write(windowsPathFor(drive.roots().workingFolder + "/WE1.wav", drive.roots()), "wave");
    EXPECT_EQ(files.fileLength("we1.WAV").value(), 4u);
    EXPECT_EQ(found("*.wav", 0), (std::vector<FoundEntry>{{"WE1.wav", kAttributeNormal}}));
}

}  // namespace
}  // namespace quelvar::platform
