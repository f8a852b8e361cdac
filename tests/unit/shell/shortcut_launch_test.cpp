/*
 * Tests resolveShortcut, which turns a saved link into host paths for its target and working
 * folder, and the separate start program. The start program is spawned on a link file with a
 * chosen home and must either run the target in the link's working folder or exit with code 1 and
 * write the reason to standard error. The fixture writes a program and a desktop on a scratch
 * drive, saves each link with saveShellLink, and resolves it through the same roots.
 */
#include "platform/shell/shortcut_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/shell/shell_link_file.h"
#include "tests/unit/failure_of.h"
#include "tests/unit/files/temp_drive.h"

// The parent's environment, copied into the child's with its user folder variables removed.
extern char** environ;

namespace quelvar::platform {
namespace {

using quelvar::testing::failureOf;

namespace fs = std::filesystem;

constexpr const char* kLink = "C:\\Users\\ann\\Desktop\\Quelvar.lnk";

// Only the target, working folder and show command are set; the icon fields keep their defaults.
ShellLink linkTo(std::string target, std::string workingDirectory) {
    ShellLink link;
    link.targetPath = std::move(target);
    link.workingDirectory = std::move(workingDirectory);
    link.showCommand = 0;
    return link;
}

class ShortcutLaunchTest : public ::testing::Test {
  public:
    ShortcutLaunchTest() {
        // The program is written as "Quelvar.exe" in lower case, so links that say "Quelvar.EXE"
        // test matching that ignores letter case.
        drive.write("C:\\Program Files\\Quelvar\\Quelvar.exe", "a program");
        fs::create_directories(drive.host("C:\\Users\\ann\\Desktop"));
    }

    ShortcutLaunch resolve(const ShellLink& link) {
        saveShellLink(kLink, link, drive.roots());
        return resolveShortcut(kLink, drive.roots());
    }

    TempDrive drive;
};

// The host paths use the names found on disk, while target and workingFolder keep the link's own
// text unchanged.
TEST_F(ShortcutLaunchTest, FindsTheTargetAndWorkingFolderWhateverTheirLetterCase) {
    const ShortcutLaunch launch =
        resolve(linkTo("C:\\Program Files\\Quelvar\\Quelvar.EXE", "C:\\PROGRAM FILES\\quelvar"));

    EXPECT_EQ(launch.hostProgram, drive.host("C:\\Program Files\\Quelvar\\Quelvar.exe"));
    EXPECT_EQ(launch.hostWorkingFolder, drive.host("C:\\Program Files\\Quelvar"));
    EXPECT_EQ(launch.target, "C:\\Program Files\\Quelvar\\Quelvar.EXE");
    EXPECT_EQ(launch.workingFolder, "C:\\PROGRAM FILES\\quelvar");
}

TEST_F(ShortcutLaunchTest, WithoutAWorkingFolderTheTargetRunsInItsOwnFolder) {
    const ShortcutLaunch launch = resolve(linkTo("C:\\Program Files\\Quelvar\\Quelvar.EXE", ""));

    // With no working folder, the target's own folder is expected, written as a Windows path
    // ending in a separator.
    EXPECT_EQ(fs::path(launch.hostWorkingFolder),
              fs::path(drive.host("C:\\Program Files\\Quelvar\\")));
}

TEST_F(ShortcutLaunchTest, AShortcutToWhatIsNotThereFailsNamingIt) {
    // A folder given as target is reported as not existing, the same as a missing file, and an
    // empty target is reported as naming no target on a local drive.
    const struct {
        const char* what;
        ShellLink link;
        std::string reason;
    } cases[] = {
        {"a missing target", linkTo("C:\\Program Files\\Quelvar\\Tutor.exe", "C:\\"),
         "its target 'C:\\Program Files\\Quelvar\\Tutor.exe' does not exist."},
        {"a folder as target", linkTo("C:\\Program Files\\Quelvar", "C:\\"),
         "its target 'C:\\Program Files\\Quelvar' does not exist."},
        {"a missing working folder",
         linkTo("C:\\Program Files\\Quelvar\\Quelvar.exe", "C:\\Program Files\\Gone"),
         "its working folder 'C:\\Program Files\\Gone' does not exist."},
        {"no target", linkTo("", "C:\\"), "it names no target on a local drive."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every message starts by naming the link's Windows path, then gives the case's reason.
        EXPECT_EQ(failureOf([&] { resolve(c.link); }),
                  std::string("Could not open the shortcut '") + kLink + "': " + c.reason);
    }
}

// The child's exit code and the text it wrote to standard error.
struct Finished {
    int exitCode;
    std::string errors;
};

// Runs the start program on a link, with the user's folders in home.
Finished runStart(const fs::path& home, const fs::path& link) {
    const fs::path errors = home / "start-errors.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // File descriptor 2 of the child is opened on a file in home, so its error output can be read
    // after it exits.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const std::string homeVariable = "HOME=" + home.string();
    std::vector<char*> environment;
    // XDG_ and HOME variables are dropped and HOME is set again to home, so the child finds its
    // folders only under the home it is given.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).starts_with("XDG_") ||
            std::string_view(*variable).starts_with("HOME=")) {
            continue;
        }
        environment.push_back(*variable);
    }
    environment.push_back(const_cast<char*>(homeVariable.c_str()));
    environment.push_back(nullptr);
    const std::string program = QUELVAR_START_PROGRAM;
    const std::string linkArgument = link.string();
    char* const arguments[] = {const_cast<char*>(program.c_str()),
                               const_cast<char*>(linkArgument.c_str()), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environment.data()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::ifstream in(errors);
    // -1 when the child did not exit normally, for example when a signal ended it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

TEST(StartProgramTest, StartsTheTargetInTheWorkingFolderOfTheLink) {
    TempDrive scratch;
    const fs::path home = scratch.host("C:\\home");
    // The test expects the start program to find drive C here, under the home it is given, since
    // no XDG_ variables reach it.
    const fs::path driveC = home / ".local/share/quelvar/drive_c";
    const fs::path program = driveC / "Program Files/Quelvar/Quelvar.exe";
    const fs::path mark = home / "working-folder.txt";
    fs::create_directories(program.parent_path());
    // The target is a shell script that writes its working folder into mark, so the folder it ran
    // in can be checked afterwards.
    std::ofstream(program) << "#!/bin/sh\npwd > '" << mark.string() << "'\n";
    fs::permissions(program, fs::perms::owner_all);
    fs::create_directories(home / "Desktop");
    PathRoots roots{driveC.string(), home.string()};
    // windowsPathFor maps the host path of the link to its Windows path through the same roots the
    // program will use.
    saveShellLink(windowsPathFor((home / "Desktop/Quelvar.lnk").string(), roots),
                  linkTo("C:\\Program Files\\Quelvar\\Quelvar.EXE", "C:\\Program Files\\Quelvar"),
                  roots);

    const Finished finished = runStart(home, home / "Desktop/Quelvar.lnk");

    EXPECT_EQ(finished.exitCode, 0) << finished.errors;
    std::ifstream in(mark);
    std::string workingFolder;
    std::getline(in, workingFolder);
    // The target was named "Quelvar.EXE" but is stored as "Quelvar.exe", and it still ran in the
    // link's folder on the host.
    EXPECT_EQ(fs::path(workingFolder), program.parent_path());
}

TEST(StartProgramTest, ATargetThatIsNoProgramIsNotRun) {
    TempDrive scratch;
    const fs::path home = scratch.host("C:\\home");
    const fs::path driveC = home / ".local/share/quelvar/drive_c";
    fs::create_directories(driveC / "Notes");
    // The file holds a script but no execute permission is ever set on it, so the start program
    // must refuse it with "Access is denied", exit 1 and never create "ran".
    std::ofstream(driveC / "Notes/todo.txt")
        << "#!/bin/sh\ntouch '" << (home / "ran").string() << "'\n";
    fs::create_directories(home / "Desktop");
    PathRoots roots{driveC.string(), home.string()};
    saveShellLink(windowsPathFor((home / "Desktop/Todo.lnk").string(), roots),
                  linkTo("C:\\Notes\\todo.txt", "C:\\Notes"), roots);

    const Finished finished = runStart(home, home / "Desktop/Todo.lnk");

    EXPECT_EQ(finished.exitCode, 1);
    EXPECT_EQ(finished.errors, "Could not start 'C:\\Notes\\todo.txt': Access is denied.\n");
    EXPECT_FALSE(fs::exists(home / "ran"));
}

TEST(StartProgramTest, ABrokenLinkEndsWithTheReasonOnStandardError) {
    TempDrive scratch;
    const fs::path home = scratch.host("C:\\home");
    fs::create_directories(home / "Desktop");
    std::ofstream(home / "Desktop/Broken.lnk") << "not a link";

    const Finished finished = runStart(home, home / "Desktop/Broken.lnk");

    EXPECT_EQ(finished.exitCode, 1);
    // The home lies outside drive C, so its path appears under Z: with slashes turned into
    // backslashes: /tmp/x/home becomes Z:\tmp\x\home.
    std::string windowsHome = "Z:\\" + home.relative_path().string();
    std::replace(windowsHome.begin(), windowsHome.end(), '/', '\\');
    EXPECT_EQ(finished.errors, "Could not read the shortcut '" + windowsHome +
                                   "\\Desktop\\Broken.lnk': it is not a shell link.\n");
}

}  // namespace
}  // namespace quelvar::platform
