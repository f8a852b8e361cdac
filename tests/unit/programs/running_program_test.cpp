/*
 * Starts copies of the PROGRAM_IN_USE helper from the scratch drive and checks, through
 * PosixFileSystem, that while one copy runs, its program file cannot be deleted or opened for
 * writing and its folder cannot be removed. All three must succeed once it ends. RunningCopy
 * connects pipes to the child's standard input and output. It waits for the child's "running" line
 * before the test goes on, and closing the child's input is what ends it.
 */
#include "platform/programs/running_program.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/posix_file_system.h"
#include "platform/files/win32_error.h"
#include "tests/unit/files/temp_drive.h"

namespace quelvar::platform {
namespace {

constexpr char kProgram[] = R"(C:\Program Files\Quelvar\Quelvar.exe)";
constexpr char kFolder[] = R"(C:\Program Files\Quelvar)";

// A copy of the program that keeps its file in use, started from the
// scratch drive and running until stop() closes its input.
class RunningCopy {
  public:
    explicit RunningCopy(const std::string& hostPath) {
        int input[2];
        int output[2];
        // Returning here leaves started_ false and pid_ at -1, so the test's started() check
        // catches it and stop() has nothing to wait for.
        if (::pipe(input) != 0 || ::pipe(output) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        // The child must not keep the parent's ends: if it held input[1], its stdin would never
        // reach end of file and stop() would wait for ever.
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        char* const arguments[] = {const_cast<char*>(hostPath.c_str()), nullptr};
        if (posix_spawn(&pid_, hostPath.c_str(), &actions, nullptr, arguments, environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        // The parent keeps only the write end of the child's stdin; closing it in stop() is the
        // signal for the child to end.
        input_ = input[1];
        // It says it runs once its file is in use.
        char said[16] = {};
        // read blocks until the child writes or exits. A child that dies early closes its stdout,
        // read returns 0 and started_ stays false. One byte of the 16 is kept back so said stays
        // NUL-terminated for the string compare ("running\n" is 8 bytes).
        started_ = pid_ > 0 && ::read(output[0], said, sizeof said - 1) > 0 &&
                   std::string(said) == "running\n";
        ::close(output[0]);
    }

    ~RunningCopy() { stop(); }

    bool started() const { return started_; }

    // Input is closed before waiting, since the child only ends on end of input. It returns the
    // raw waitpid status, so 0 means a normal exit with code 0. A second call, such as the one
    // from the destructor, finds nothing left and returns -1.
    int stop() {
        if (input_ >= 0) {
            ::close(input_);
            input_ = -1;
        }
        int status = -1;
        if (pid_ > 0) {
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        return status;
    }

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    bool started_ = false;
};

TEST(RunningProgramTest, ARunningProgramsFileAndFolderStayUntilItEnds) {
    TempDrive drive;
    // Writing an empty file first creates the Program Files\<name> folders, which copy_file would
    // not make.
    drive.write(kProgram, "");
    std::filesystem::copy_file(PROGRAM_IN_USE, drive.host(kProgram),
                               std::filesystem::copy_options::overwrite_existing);
    // The roots are fetched through the lambda, so the file system maps Windows paths onto this
    // drive.
    PosixFileSystem files([&drive] { return drive.roots(); });

    RunningCopy first(drive.host(kProgram));
    ASSERT_TRUE(first.started());
    RunningCopy second(drive.host(kProgram));
    EXPECT_TRUE(second.started()) << "a second copy must start beside the first";
    // The second copy is ended first, so only the first one holds the file during the checks
    // below.
    EXPECT_EQ(second.stop(), 0);

    EXPECT_EQ(files.deleteFile(kProgram).error(), win32::kSharingViolation);
    EXPECT_EQ(files.openForReadWrite(kProgram).error(), win32::kSharingViolation);
    EXPECT_FALSE(files.removeFolder(kFolder).ok());
    EXPECT_TRUE(drive.exists(kProgram));

    EXPECT_EQ(first.stop(), 0);
    // With no copy running, the same delete and folder removal that failed above must now succeed.
    EXPECT_TRUE(files.deleteFile(kProgram).ok());
    EXPECT_TRUE(files.removeFolder(kFolder).ok());
}

}  // namespace
}  // namespace quelvar::platform
