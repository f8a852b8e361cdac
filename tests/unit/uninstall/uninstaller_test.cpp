/*
 * Tests Uninstaller on a temporary host tree that drive.host maps Windows paths into. Calls go
 * through a PosixFileSystem wrapped in a FaultInjectingFileSystem, which logs every call and can
 * fail a chosen one. The show callback records how many file calls came before it, so trace()
 * interleaves "Show" lines with file calls in the order they happened. Expected traces are built
 * from fileSteps, folderStart and folderEnd. The tests cover depth-first order, read-only, hidden,
 * linked and oddly named entries, removing only the install folder, deleting the shortcut,
 * skipping failed steps, and a large in-memory folder.
 */
#include "uninstall/uninstaller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files/posix_file_system.h"
#include "tests/unit/files/fault_injecting_file_system.h"
#include "tests/unit/files/temp_drive.h"

namespace quelvar::uninstall {
namespace {

namespace fs = std::filesystem;
using platform::FileOperation;
using platform::Win32Error;

const std::string kFolder(kInstallFolder);
const std::string kDesktop = "C:\\Users\\ann\\Desktop";
const std::string kShortcut = kDesktop + "\\Quelvar.lnk";

// Joins a name below the install folder with a backslash; nested names carry their own
// backslashes.
std::string in(const std::string& name) {
    return kFolder + "\\" + name;
}

// Only the operations the traces check have names; any other operation prints as "Other" rather
// than failing.
std::string operationName(FileOperation operation) {
    switch (operation) {
        case FileOperation::FindFiles:
            return "FindFiles";
        case FileOperation::Attributes:
            return "Attributes";
        case FileOperation::SetAttributes:
            return "SetAttributes";
        case FileOperation::DeleteFile:
            return "DeleteFile";
        case FileOperation::RemoveFolder:
            return "RemoveFolder";
        default:
            return "Other";
    }
}

// What a host folder holds, by relative path: a file's mode and content, a
// link's target. Links are not followed.
std::map<std::string, std::string> snapshot(const fs::path& top) {
    // Keys are relative paths with host separators, as in "Program Files/Quelvar". Folders store
    // only their permission bits, and regular files also get ": " and their content.
    std::map<std::string, std::string> entries;
    // With default options the iterator does not descend through directory symlinks, so a link's
    // target is never listed under the link.
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        const std::string name = fs::relative(entry.path(), top).string();
        const auto status = fs::symlink_status(entry.path());
        if (fs::is_symlink(status)) {
            entries[name] = "-> " + fs::read_symlink(entry.path()).string();
            continue;
        }
        // Permission bits are part of each value, so a change such as clearing read-only on a
        // link's target shows up in a comparison.
        std::string value = std::to_string(static_cast<int>(status.permissions()));
        if (fs::is_regular_file(status)) {
            std::ifstream file(entry.path(), std::ios::binary);
            value += ": " + std::string(std::istreambuf_iterator<char>(file), {});
        }
        entries[name] = value;
    }
    return entries;
}

// Clears the write bit for owner, group and others; on a folder this stops an ordinary user from
// adding or unlinking its entries.
void makeReadOnly(const fs::path& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

class UninstallerTest : public ::testing::Test {
  protected:
    // posix asks for the drive's roots through a lambda and files wraps posix. Each show records
    // files.log().size(), the number of file calls made before it.
    UninstallerTest()
        : posix([this] { return drive.roots(); }),
          files(posix),
          uninstaller(files, [this](const std::string& path) {
              shown.push_back({files.log().size(), path});
          }) {}

    // The file calls and the paths shown, in the order they happened.
    std::vector<std::string> trace() const {
        std::vector<std::string> lines;
        std::size_t next = 0;
        const auto& log = files.log();
        // For each call index, the Shows recorded with that count come first, then the call. The
        // loop runs to log.size() inclusive so that Shows after the last call are not lost.
        // Example: shown {(0,"A")} and a log of one DeleteFile of "B" give "Show A", then
        // "DeleteFile B".
        for (std::size_t call = 0; call <= log.size(); ++call) {
            while (next < shown.size() && shown[next].first == call) {
                lines.push_back("Show " + shown[next++].second);
            }
            if (call < log.size()) {
                lines.push_back(operationName(log[call].operation) + " " + log[call].path);
            }
        }
        return lines;
    }

    void makeFolder(const std::string& windowsPath) const {
        fs::create_directories(drive.host(windowsPath));
    }

    void link(const std::string& windowsPath, const fs::path& target) const {
        // create_symlink needs the link's parent folder, so it is made first. A relative target
        // resolves from the link's folder.
        fs::create_directories(fs::path(drive.host(windowsPath)).parent_path());
        fs::create_symlink(target, drive.host(windowsPath));
    }

    // The lookup always finds kDesktop.
    DesktopLookup desktop() const {
        return [] { return std::optional<std::string>(kDesktop); };
    }

    platform::TempDrive drive;
    platform::PosixFileSystem posix;
    platform::FaultInjectingFileSystem files;
    std::vector<std::pair<std::size_t, std::string>> shown;
    Uninstaller uninstaller;
};

// The expected trace for one file: shown, attributes set, then deleted.
std::vector<std::string> fileSteps(const std::string& path) {
    return {"Show " + path, "SetAttributes " + path, "DeleteFile " + path};
}

// Removing any folder, even a nested one, begins with a search for the fixed install folder, then
// reads the folder's attributes and lists it with "\\*.*".
std::vector<std::string> folderStart(const std::string& path) {
    return {"FindFiles " + kFolder, "Attributes " + path, "FindFiles " + path + "\\*.*"};
}

// After its entries have gone, a folder is shown, its attributes are set, and it is removed.
std::vector<std::string> folderEnd(const std::string& path) {
    return {"Show " + path, "SetAttributes " + path, "RemoveFolder " + path};
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST_F(UninstallerTest, RemovesDepthFirstShowingEachPathJustBeforeItGoes) {
    drive.write(in("a.txt"), "a");
    drive.write(in("Sub\\b.txt"), "b");
    drive.write(in("Sub\\Deeper\\c.txt"), "c");
    drive.write(in("z.txt"), "z");
    const std::string sub = in("Sub");
    const std::string deeper = in("Sub\\Deeper");

    uninstaller.RemoveFolderTree(kFolder);

    // Sub is emptied and removed, including its Deeper folder, between a.txt and z.txt, so each
    // sub-folder goes before the next entry of its parent.
    EXPECT_EQ(trace(),
              joined({folderStart(kFolder), fileSteps(in("a.txt")),  //
                      folderStart(sub), fileSteps(sub + "\\b.txt"),  //
                      folderStart(deeper), fileSteps(deeper + "\\c.txt"), folderEnd(deeper),
                      folderEnd(sub),  //
                      fileSteps(in("z.txt")), folderEnd(kFolder)}));
    EXPECT_FALSE(drive.exists(kFolder));
    // The install folder's parent stays.
    EXPECT_TRUE(drive.exists("C:\\Program Files"));
}

// Covers a read-only file, names starting with a dot, a read-only folder, an empty folder, eight
// levels of nesting, and names holding * and ?, which a FindFiles pattern could read as wildcards.
TEST_F(UninstallerTest, RemovesReadOnlyHiddenEmptyAndDeeplyNestedEntries) {
    drive.write(in("Quelvar.exe"), "program");
    drive.write(in("locked.rtf"), "read-only");
    makeReadOnly(drive.host(in("locked.rtf")));
    drive.write(in(".hidden"), "hidden");
    drive.write(in(".Cache\\WE1.wav"), "in a hidden folder");
    drive.write(in("Kept\\WP1.wav"), "in a read-only folder");
    makeReadOnly(drive.host(in("Kept\\WP1.wav")));
    makeReadOnly(drive.host(in("Kept")));
    makeFolder(in("Empty"));
    drive.write(in("a\\b\\c\\d\\e\\f\\g\\deep.wav"), "deep");
    drive.write(in("Odd * ?names\\x?.wav"), "pattern characters in names");

    uninstaller.RemoveFolderTree(kFolder);

    EXPECT_FALSE(drive.exists(kFolder));
}

TEST_F(UninstallerTest, MakesAReadOnlyFolderWritableBeforeRemovingItsEntries) {
    // Root may unlink in a folder without write permission, so the order of
    // the calls shows what an ordinary user would meet.
    drive.write(in("Kept\\WP1.wav"), "x");
    makeReadOnly(drive.host(in("Kept")));

    uninstaller.RemoveFolderTree(kFolder);

    const std::vector<std::string> calls = trace();
    // If no SetAttributes of Kept is found, writable equals calls.end(), which is after deleted,
    // so EXPECT_LT fails.
    const auto writable = std::find(calls.begin(), calls.end(), "SetAttributes " + in("Kept"));
    const auto deleted = std::find(calls.begin(), calls.end(), "DeleteFile " + in("Kept\\WP1.wav"));
    ASSERT_NE(deleted, calls.end());
    EXPECT_LT(writable, deleted);
    EXPECT_FALSE(drive.exists(kFolder));
}

TEST_F(UninstallerTest, TouchesNothingWhileTheInstallFolderIsMissing) {
    drive.write("C:\\Other\\keep.txt", "kept");

    // The check is of the fixed install folder, whatever folder is given.
    uninstaller.RemoveFolderTree(kFolder);
    uninstaller.RemoveFolderTree("C:\\Other");

    // One search of the install folder per call and nothing more, so C:\Other and its file are
    // never touched.
    EXPECT_EQ(trace(), (std::vector<std::string>{"FindFiles " + kFolder, "FindFiles " + kFolder}));
    EXPECT_EQ(drive.read("C:\\Other\\keep.txt"), "kept");
}

TEST_F(UninstallerTest, StillDeletesTheShortcutWhenTheInstallFolderIsMissing) {
    drive.write(kShortcut, "link");

    uninstaller.run(kFolder, desktop());

    EXPECT_FALSE(drive.exists(kShortcut));
}

// Paths that name the install folder despite different case, forward slashes, a trailing separator
// or "." and ".." segments remove it. Its parent, the drive root, a child, a longer name, relative
// paths, a path without a drive and the empty path remove nothing.
TEST_F(UninstallerTest, RemovesNoFolderButTheInstallFolderYetStillDeletesTheShortcut) {
    const struct {
        const char* root;
        bool installFolder;
    } cases[] = {
        {"C:\\Program Files\\Quelvar", true},
        {"c:\\PROGRAM FILES\\quelvar", true},
        {"C:/Program Files/Quelvar/", true},
        {"C:\\Program Files\\Other\\..\\.\\Quelvar", true},
        {"C:\\Other", false},
        {"C:\\Program Files", false},
        {"C:\\", false},
        {"C:\\Program Files\\Quelvar\\Sub", false},
        {"C:\\Program Files\\Quelvar2", false},
        {".", false},
        {"keep.txt\\..", false},
        {"\\Program Files\\Quelvar", false},
        {"", false},
    };
    // Relative cases such as "." resolve against the working folder, so it is checked as well.
    const fs::path working = drive.roots().workingFolder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        // Files are written again each time because an install-folder case removed them.
        drive.write(in("Quelvar.exe"), "program");
        drive.write(in("Sub\\WE1.wav"), "recording");
        drive.write("C:\\Program Files\\Quelvar2\\keep.txt", "kept");
        drive.write("C:\\Other\\keep.txt", "kept");
        std::ofstream(working / "keep.txt") << "kept";
        drive.write(kShortcut, "link");
        const fs::path driveC = drive.roots().driveC;
        // The shortcut goes whatever the folder.
        auto driveBefore = snapshot(driveC);
        // The shortcut is dropped from the expected state because it must be gone in every case.
        driveBefore.erase("Users/ann/Desktop/Quelvar.lnk");
        const auto workingBefore = snapshot(working);

        uninstaller.run(c.root, desktop());

        auto driveAfter = driveBefore;
        if (c.installFolder) {
            // For an install-folder case, the expected state drops the folder and everything below
            // it. "Program Files/Quelvar2/keep.txt" is kept because the prefix includes the slash.
            std::erase_if(driveAfter, [](const auto& entry) {
                return entry.first.starts_with("Program Files/Quelvar/") ||
                       entry.first == "Program Files/Quelvar";
            });
        }
        EXPECT_EQ(snapshot(driveC), driveAfter);
        EXPECT_EQ(snapshot(working), workingBefore);
    }
}

// A DeleteFile is tried only when the desktop is found and a regular file has the shortcut's name.
// A folder of that name is left, and with no desktop nothing is tried even though the file exists.
TEST_F(UninstallerTest, DeletesTheShortcutOnlyWhenAnExactSearchForAFileFindsIt) {
    const struct {
        const char* what;
        bool desktopFound;
        bool shortcutFile;
        bool shortcutFolder;
        bool deleteTried;
    } cases[] = {
        {"present", true, true, false, true},
        {"absent", true, false, false, false},
        {"a folder of that name", true, false, true, false},
        {"no desktop folder", false, true, false, false},
    };
    int user = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own numbered user folder so that files left by one case cannot affect
        // the next.
        const std::string folder = "C:\\Users\\" + std::to_string(++user) + "\\Desktop";
        const std::string shortcut = folder + "\\Quelvar.lnk";
        makeFolder(folder);
        if (c.shortcutFile) {
            drive.write(shortcut, "link");
        }
        if (c.shortcutFolder) {
            makeFolder(shortcut);
        }
        // The log grows across cases, so DeleteFile calls are counted from this case's start.
        const int deletesBefore = files.calls(FileOperation::DeleteFile);

        uninstaller.deleteShortcut([&]() -> std::optional<std::string> {
            return c.desktopFound ? std::optional<std::string>(folder) : std::nullopt;
        });

        EXPECT_EQ(files.calls(FileOperation::DeleteFile) - deletesBefore, c.deleteTried ? 1 : 0);
        // Something remains at the name when a file or folder was made there and no delete was
        // tried.
        EXPECT_EQ(drive.exists(shortcut), (c.shortcutFile || c.shortcutFolder) && !c.deleteTried);
    }
}

TEST_F(UninstallerTest, RemovesLinksAsLinksAndLeavesWhatTheyPointAtUnchanged) {
    drive.write("C:\\Outside\\keep.txt", "outside file");
    drive.write("C:\\Outside\\Inner\\deep.txt", "outside, deeper");
    makeReadOnly(drive.host("C:\\Outside\\keep.txt"));
    drive.write("C:\\Program Files\\Other\\keep.txt", "a sibling of the install folder");
    const fs::path outside = drive.host("C:\\Outside");
    // Covers a folder link, a link to a read-only file, a hidden link to a folder, a relative link
    // and a dangling one, all inside the install folder.
    link(in("FolderLink"), outside);
    link(in("FileLink.txt"), outside / "keep.txt");
    link(in(".HiddenLink"), outside / "Inner");
    // From Sub, "../.." resolves to C:\Program Files, which holds the sibling Other folder checked
    // below.
    link(in("Sub\\UpLink"), "../..");
    link(in("Sub\\Dangling"), outside / "gone");
    drive.write(in("Quelvar.exe"), "program");
    const auto outsideBefore = snapshot(outside);
    const auto programFilesBefore = snapshot(drive.host("C:\\Program Files\\Other"));

    uninstaller.run(kFolder, desktop());

    // The snapshots include permissions, so the read-only keep.txt must still be read-only and
    // unchanged.
    EXPECT_EQ(snapshot(outside), outsideBefore);
    EXPECT_EQ(snapshot(drive.host("C:\\Program Files\\Other")), programFilesBefore);
    EXPECT_FALSE(drive.exists(kFolder));
}

TEST_F(UninstallerTest, DoesNotEnterAnInstallFolderThatIsALink) {
    drive.write("C:\\Outside\\keep.txt", "outside file");
    const fs::path outside = drive.host("C:\\Outside");
    // The install folder itself is a link to Outside; running must not remove anything through it.
    // Whether the link itself goes is not checked.
    link(kFolder, outside);
    const auto before = snapshot(outside);

    uninstaller.run(kFolder, desktop());

    EXPECT_EQ(snapshot(outside), before);
}

TEST_F(UninstallerTest, LeavesAnEntryWhoseNameWouldLeadOutsideTheFolder) {
    // POSIX names may hold backslashes; joined to the folder's path, these
    // would name entries elsewhere on the drive.
    const struct {
        const char* name;
        const char* victim;
    } cases[] = {
        {"..\\..\\Outside\\keep.txt", "C:\\Outside\\keep.txt"},
        {"..\\Other\\keep.txt", "C:\\Program Files\\Other\\keep.txt"},
        {"x\\..\\..\\..\\Outside", "C:\\Outside\\keep.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drive.write(c.victim, "kept");
        drive.write(in("Quelvar.exe"), "program");
        // On POSIX the backslashes stay in one entry name inside the install folder.
        const fs::path hostile = fs::path(drive.host(kFolder)) / c.name;
        std::ofstream(hostile) << "odd name";

        uninstaller.RemoveFolderTree(kFolder);

        EXPECT_EQ(drive.read(c.victim), "kept");
        // The odd entry is left while Quelvar.exe is still removed, so removal goes on past it.
        EXPECT_TRUE(fs::exists(hostile));
        EXPECT_FALSE(drive.exists(in("Quelvar.exe")));
        // Removed here so the next case starts with no odd entry.
        fs::remove(hostile);
    }
}

// Each case fails one operation on one path and lists which of all must remain. The failed step is
// skipped, removal goes on, and the shortcut is still deleted. Example: failing RemoveFolder on
// Sub leaves the emptied Sub, so kFolder cannot go, while Quelvar.exe and 1.rtf are removed.
TEST_F(UninstallerTest, SkipsEveryFailedStepAndGoesOn) {
    const std::string sub = in("Sub");
    const std::vector<std::string> all = {kFolder, in("Quelvar.exe"), in("1.rtf"), sub,
                                          sub + "\\WE1.wav"};
    const struct {
        const char* what;
        FileOperation operation;
        std::string path;
        Win32Error code;
        std::set<std::string> remaining;
    } cases[] = {
        {"a program file in use",
         FileOperation::DeleteFile,
         in("Quelvar.exe"),
         platform::win32::kSharingViolation,
         {kFolder, in("Quelvar.exe")}},
        {"a read-only file that stays read-only",
         FileOperation::SetAttributes,
         in("1.rtf"),
         platform::win32::kAccessDenied,
         {kFolder, in("1.rtf")}},
        {"a sub-folder that cannot be listed",
         FileOperation::FindFiles,
         sub + "\\*.*",
         platform::win32::kAccessDenied,
         {kFolder, sub, sub + "\\WE1.wav"}},
        {"a sub-folder that cannot be removed",
         FileOperation::RemoveFolder,
         sub,
         platform::win32::kAccessDenied,
         {kFolder, sub}},
        {"a sub-folder whose attributes cannot be read",
         FileOperation::Attributes,
         sub,
         platform::win32::kAccessDenied,
         {kFolder, sub, sub + "\\WE1.wav"}},
        {"the install folder that cannot be found",
         FileOperation::FindFiles,
         kFolder,
         platform::win32::kAccessDenied,
         {all.begin(), all.end()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh faulting wrapper over the same posix each time, so no failure carries into the
        // next case.
        platform::FaultInjectingFileSystem failing(posix);
        failing.failOn(c.operation, c.path, c.code);
        drive.write(in("Quelvar.exe"), "program");
        drive.write(in("1.rtf"), "glyph");
        makeReadOnly(drive.host(in("1.rtf")));
        drive.write(sub + "\\WE1.wav", "recording");
        drive.write(kShortcut, "link");

        Uninstaller(failing, [](const std::string&) {}).run(kFolder, desktop());

        std::set<std::string> remaining;
        for (const std::string& path : all) {
            if (drive.exists(path)) {
                remaining.insert(path);
            }
        }
        EXPECT_EQ(remaining, c.remaining);
        EXPECT_FALSE(drive.exists(kShortcut));
        std::error_code ignored;
        // The error_code form never throws, and it clears whatever the case left before the next
        // case writes again.
        fs::remove_all(drive.host(kFolder), ignored);
    }
}

// An install folder that holds more entries than a 16-bit counter reaches,
// kept in memory so that the test stays quick.
class WideFolder final : public platform::FileSystem {
  public:
    // Names run from W100000.wav upward; their fixed six digits keep the set's order numeric for
    // up to 900000 entries.
    explicit WideFolder(int count) {
        for (int i = 0; i < count; ++i) {
            names_.insert("W" + std::to_string(100000 + i) + ".wav");
        }
    }

    std::size_t left() const { return names_.size(); }
    bool removed() const { return removed_; }

    // Once removed_ is set, every search reports not found. A search for kFolder returns one
    // folder entry, and any other path lists every remaining name as a normal file, whatever the
    // pattern.
    platform::FileResult<std::vector<platform::FoundEntry>> findFiles(
        std::string_view path, platform::Attributes) override {
        if (removed_) {
            return notFound<std::vector<platform::FoundEntry>>();
        }
        if (path == kFolder) {
            return std::vector<platform::FoundEntry>{{"Quelvar", platform::kAttributeFolder}};
        }
        std::vector<platform::FoundEntry> entries;
        for (const std::string& name : names_) {
            entries.push_back({name, platform::kAttributeNormal});
        }
        return entries;
    }
    // Any path reports the folder attribute, so the install folder's attribute check passes.
    platform::FileResult<platform::Attributes> attributes(std::string_view) override {
        return platform::kAttributeFolder;
    }
    platform::FileStatus setAttributes(std::string_view, platform::Attributes) override {
        return platform::Done{};
    }
    platform::FileStatus deleteFile(std::string_view path) override {
        // The name after the last backslash is erased; deleting the same name a second time fails
        // with not found.
        const std::size_t slash = path.rfind('\\');
        return names_.erase(std::string(path.substr(slash + 1))) == 1
                   ? platform::FileStatus(platform::Done{})
                   : notFound<platform::Done>();
    }
    platform::FileStatus removeFolder(std::string_view) override {
        // Removal succeeds only once every name has been deleted; otherwise it fails with
        // directory-not-empty.
        removed_ = names_.empty();
        return removed_ ? platform::FileStatus(platform::Done{})
                        : platform::FileStatus::failure(platform::win32::kDirectoryNotEmpty);
    }

    platform::FileStatus createFolder(std::string_view) override {
        return unused<platform::Done>();
    }
    platform::FileResult<platform::FileHandle> openForRead(std::string_view) override {
        return unused<platform::FileHandle>();
    }
    platform::FileResult<platform::FileHandle> openForReadWrite(std::string_view) override {
        return unused<platform::FileHandle>();
    }
    platform::FileResult<std::size_t> read(platform::FileHandle, std::span<std::uint8_t>) override {
        return unused<std::size_t>();
    }
    platform::FileResult<std::size_t> write(platform::FileHandle,
                                            std::span<const std::uint8_t>) override {
        return unused<std::size_t>();
    }
    platform::FileStatus flush(platform::FileHandle) override { return unused<platform::Done>(); }
    platform::FileStatus close(platform::FileHandle) override { return unused<platform::Done>(); }
    platform::FileResult<std::uint64_t> fileLength(std::string_view) override {
        return unused<std::uint64_t>();
    }
    platform::FileStatus rename(std::string_view, std::string_view) override {
        return unused<platform::Done>();
    }
    Win32Error lastError() const override { return platform::win32::kSuccess; }

  private:
    template <typename T>
    static platform::FileResult<T> notFound() {
        return platform::FileResult<T>::failure(platform::win32::kFileNotFound);
    }
    template <typename T>
    static platform::FileResult<T> unused() {
        // Calls the uninstaller makes no use of fail the test if they are ever made.
        ADD_FAILURE() << "the uninstaller has no use for this call";
        return platform::FileResult<T>::failure(platform::win32::kInvalidParameter);
    }

    std::set<std::string> names_;
    bool removed_ = false;
};

// 40,000 is more than 32,767, the largest signed 16-bit value.
TEST(UninstallerWideFolderTest, RemovesAFolderOfMoreEntriesThanASixteenBitCounterReaches) {
    WideFolder folder(40'000);

    Uninstaller(folder, [](const std::string&) {}).RemoveFolderTree(kFolder);

    // Every name must be deleted and the folder removed.
    EXPECT_EQ(folder.left(), 0u);
    EXPECT_TRUE(folder.removed());
}

}  // namespace
}  // namespace quelvar::uninstall
