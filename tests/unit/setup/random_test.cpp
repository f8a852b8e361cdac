/*
 * Checks Random, a file object that opens one file at a time, reads and writes byte blocks and
 * reports misuse or system refusals as numbered errors with source "Win32File Object". The fixture
 * builds a temporary drive, a POSIX file system over it and a fault-injecting layer on top, so
 * tests can force failing calls and count them. raised() turns a thrown NumberedError into a value
 * to inspect. The tests pin 45601 to opening while open, 45602 to a refused open and 45603 to use
 * while closed.
 */
#include "setup/random.h"

#include <gtest/gtest.h>

#include "platform/errors/numbered_error.h"
#include "platform/files/posix_file_system.h"
#include "tests/unit/files/fault_injecting_file_system.h"
#include "tests/unit/files/temp_drive.h"

namespace quelvar::setup {
namespace {

using platform::FileOperation;
using platform::NumberedError;

class RandomTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so drive exists before posix reads its roots and
    // files exists before file is given it.
    RandomTest() : posix([this] { return drive.roots(); }), files(posix), file(files) {}

    // Runs the call and returns the numbered error it raised.
    template <typename Call>
    NumberedError raised(Call call) {
        try {
            call();
        } catch (const NumberedError& error) {
            return error;
        }
        ADD_FAILURE() << "nothing raised";
        // Reached only after a recorded failure; the returned value merely lets the caller
        // continue.
        return NumberedError(0, "", "");
    }

    platform::TempDrive drive;
    platform::PosixFileSystem posix;
    platform::FaultInjectingFileSystem files;
    Random file;
};

TEST_F(RandomTest, StartsClosed) {
    EXPECT_EQ(file.FileHandle(), -1);
    EXPECT_EQ(file.FileName(), "");
    EXPECT_FALSE(file.AutoFlush());
}

TEST_F(RandomTest, OpensReadsAndClosesAgain) {
    drive.write("C:\\a.bin", "abcde");
    file.OpenFileRead("C:\\a.bin");
    EXPECT_NE(file.FileHandle(), -1);
    EXPECT_EQ(file.FileName(), "C:\\a.bin");

    EXPECT_EQ(file.ReadBytes(3), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
    // A read past the end still returns the requested length, padded with zeros, while
    // BytesTransferred reports the two bytes actually read.
    EXPECT_EQ(file.ReadBytes(4), (std::vector<std::uint8_t>{'d', 'e', 0, 0}));
    EXPECT_EQ(file.BytesTransferred(), 2u);

    file.SetAutoFlush(true);
    file.CloseFile();
    EXPECT_EQ(file.FileHandle(), -1);
    EXPECT_EQ(file.FileName(), "");
    // Closing also resets AutoFlush to false.
    EXPECT_FALSE(file.AutoFlush());
}

TEST_F(RandomTest, OpenFileWritesFromTheStartWithoutTruncating) {
    drive.write("C:\\a.bin", "0123456789");
    file.OpenFile("C:\\a.bin");
    file.WriteBytes({'x', 'y'});
    EXPECT_EQ(file.BytesTransferred(), 2u);
    file.CloseFile();
    // Only the first two bytes change; the rest of the existing file stays.
    EXPECT_EQ(drive.read("C:\\a.bin"), "xy23456789");
}

TEST_F(RandomTest, AFailedCloseStillClosesAndIsToldAfterwards) {
    files.failOn(FileOperation::Close, "C:\\a.bin", platform::win32::kDiskFull);
    file.OpenFile("C:\\a.bin");
    file.CloseFile();
    // The close fault is kept in CloseError after the object is already closed, until the next
    // close replaces it.
    EXPECT_EQ(file.CloseError(), platform::win32::kDiskFull);
    EXPECT_EQ(file.FileHandle(), -1);
    EXPECT_EQ(file.FileName(), "");
    Random other(files);
    other.OpenFile("C:\\a.bin");  // exclusive: the failed close released the file

    file.OpenFile("C:\\b.bin");
    file.CloseFile();
    EXPECT_EQ(file.CloseError(), platform::win32::kSuccess);
}

TEST_F(RandomTest, FlushesAfterEveryWriteOnlyWithAutoFlush) {
    file.OpenFile("C:\\a.bin");
    file.WriteBytes({'1'});
    EXPECT_EQ(files.calls(FileOperation::Flush), 0);
    file.SetAutoFlush(true);
    file.WriteBytes({'2'});
    file.WriteBytes({'3'});
    // One flush for each of the two writes made after auto-flush was turned on, none for the
    // earlier one.
    EXPECT_EQ(files.calls(FileOperation::Flush), 2);
}

TEST_F(RandomTest, AlreadyOpenNamesTheOpenFileNotTheOneAskedFor) {
    drive.write("C:\\first.bin", "1");
    file.OpenFileRead("C:\\first.bin");
    for (const bool forWriting : {false, true}) {
        const NumberedError error = raised([&] {
            // Both open calls fail with the same error and leave the first file open, creating no
            // second file.
            forWriting ? file.OpenFile("C:\\second.bin") : file.OpenFileRead("C:\\second.bin");
        });
        EXPECT_EQ(error.number(), 45601);
        EXPECT_EQ(error.source(), "Win32File Object");
        EXPECT_EQ(error.description(), "The file 'C:\\first.bin' is already open.");
    }
    EXPECT_EQ(file.FileName(), "C:\\first.bin");
    EXPECT_FALSE(drive.exists("C:\\second.bin"));
}

TEST_F(RandomTest, AlreadyOpenCarriesTheLastErrorThatTheSystemRecorded) {
    drive.write("C:\\first.bin", "1");
    file.OpenFile("C:\\first.bin");  // opening an existing file records "already exists"
    // The system's last recorded error, left by the earlier open, is appended to the message even
    // though this open never reached the system.
    EXPECT_EQ(raised([&] { file.OpenFile("C:\\second.bin"); }).description(),
              "The file 'C:\\first.bin' is already open.\r\nError 183\r\nCannot create a file "
              "when that file already exists.");
}

TEST_F(RandomTest, RefusedOpenNamesTheFileAndTheSystemsReason) {
    const struct {
        const char* path;
        bool forWriting;
        const char* description;
    } cases[] = {
        {"C:\\missing.bin", false,
         "Error opening 'C:\\missing.bin'.\r\nError 2\r\nThe system cannot find the file "
         "specified."},
        {"C:\\Missing\\a.bin", true,
         "Error opening 'C:\\Missing\\a.bin'.\r\nError 3\r\nThe system cannot find the path "
         "specified."},
        {"C:\\WINDOWS", true, "Error opening 'C:\\WINDOWS'.\r\nError 5\r\nAccess is denied."},
    };
    for (const auto& c : cases) {
        const NumberedError error =
            raised([&] { c.forWriting ? file.OpenFile(c.path) : file.OpenFileRead(c.path); });
        EXPECT_EQ(error.number(), 45602) << c.path;
        EXPECT_EQ(error.source(), "Win32File Object");
        EXPECT_EQ(error.description(), c.description);
        // A refused open leaves the object closed with no name.
        EXPECT_EQ(file.FileHandle(), -1);
        EXPECT_EQ(file.FileName(), "");
    }
}

TEST_F(RandomTest, ACodeWithoutTextIsAnUnknownError) {
    // 9999 has no message text, so the description falls back to "Unknown Error.".
    files.failOn(FileOperation::OpenForRead, "C:\\odd.bin", 9999);
    EXPECT_EQ(raised([&] { file.OpenFileRead("C:\\odd.bin"); }).description(),
              "Error opening 'C:\\odd.bin'.\r\nError 9999\r\nUnknown Error.");
}

TEST_F(RandomTest, NothingButOpeningWorksOnAClosedObject) {
    const std::function<void()> calls[] = {
        [&] { file.ReadBytes(1); },
        [&] { file.WriteBytes({'x'}); },
        [&] { file.CloseFile(); },
    };
    for (const auto& call : calls) {
        const NumberedError error = raised(call);
        EXPECT_EQ(error.number(), 45603);
        EXPECT_EQ(error.source(), "Win32File Object");
        EXPECT_EQ(error.description(), "There is no open file.");
    }
    // The log stays empty, so all three errors are raised before any file system call.
    EXPECT_TRUE(files.log().empty());
}

TEST_F(RandomTest, DestructionClosesAnOpenFile) {
    {
        Random writer(files);
        writer.OpenFile("C:\\a.bin");
    }
    // The destructor closes exactly once.
    EXPECT_EQ(files.calls(FileOperation::Close), 1);
    file.OpenFile("C:\\a.bin");  // the exclusive open would fail if it were still open
}

}  // namespace
}  // namespace quelvar::setup
