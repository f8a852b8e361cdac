/*
 * Tests ChunkedCopier, which copies a source to a destination through a file system in 10240-byte
 * blocks. It writes to a .partial file beside the destination and renames it into place only after
 * a flush and both closes. CopyRig puts a FaultInjectingFileSystem, which counts, logs and can
 * fail calls, in front of a PosixFileSystem on a scratch drive. It hands the copier two Random
 * objects, whose FileHandle must be -1 again after every copy, and runs afterBlock as the hook
 * after each block. The tests check block counts, call order, outcomes and messages, and that no
 * partial or half-made destination is left.
 */
#include "setup/chunked_copier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "platform/errors/numbered_error.h"
#include "platform/files/file_error.h"
#include "platform/files/posix_file_system.h"
#include "tests/unit/files/fault_injecting_file_system.h"
#include "tests/unit/files/temp_drive.h"

namespace quelvar::setup {
namespace {

using platform::FileOperation;

constexpr const char* kSource = "C:\\media\\Files\\WE1.wav";
constexpr const char* kDestination = "C:\\Program Files\\Quelvar\\WE1.wav";
// The name the copy is written under until it is complete.
constexpr const char* kPartial = "C:\\Program Files\\Quelvar\\WE1.wav.partial";

// Bytes that differ from block to block, so that a misplaced block shows.
std::string content(std::size_t size) {
    // Each byte depends on its offset and on its block number i / 10240. For example, offset 0
    // holds 0, offset 1 holds 7, and offset 10240 holds (71680 + 1) % 251 = 146.
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 10240) % 251);
    }
    return bytes;
}

// A scratch drive with the install folder, and the copier on a file system
// that can be made to fail, with a hook after every block.
struct CopyRig {
    // Members are initialised in declaration order, so drive exists before posix is built, and
    // files, SrcFile and DestFile exist before the copier receives them. The lambdas capture this
    // and read drive and afterBlock only when called.
    CopyRig()
        : posix([this] { return drive.roots(); }),
          files(posix),
          SrcFile(files),
          DestFile(files),
          copier(files, SrcFile, DestFile, [this] {
              // Counts every hook run. With no afterBlock set, it lets the copy go on.
              ++eventRuns;
              return afterBlock ? afterBlock() : EventsVerdict::Continue;
          }) {
        // The install folder is created up front, since a missing destination folder makes the
        // copy fail.
        std::filesystem::create_directories(drive.host("C:\\Program Files\\Quelvar"));
    }

    platform::TempDrive drive;
    platform::PosixFileSystem posix;
    platform::FaultInjectingFileSystem files;
    Random SrcFile;
    Random DestFile;
    std::function<EventsVerdict()> afterBlock;
    int eventRuns = 0;
    ChunkedCopier copier;
};

// Inheriting CopyRig lets each TEST_F use its members directly.
class ChunkedCopierTest : public ::testing::Test, protected CopyRig {};

TEST_F(ChunkedCopierTest, CopiesInBlocksOfTenThousandTwoHundredAndFortyBytes) {
    const struct {
        std::size_t size;
        int blocks;
    } cases[] = {{0, 0}, {1, 1}, {10240, 1}, {10241, 2}, {25600, 3}};
    for (const auto& c : cases) {
        drive.write(kSource, content(c.size));
        // The previous case's destination is removed, so this copy is not reported as
        // AlreadyPresent.
        std::filesystem::remove(drive.host(kDestination));
        // The counters accumulate across cases, so each case compares differences.
        const int readsBefore = files.calls(FileOperation::Read);
        const int writesBefore = files.calls(FileOperation::Write);
        const int eventsBefore = eventRuns;

        EXPECT_EQ(copier.copy(kSource, kDestination), CopyOutcome::Copied);

        EXPECT_EQ(drive.read(kDestination), content(c.size)) << c.size;
        EXPECT_EQ(files.calls(FileOperation::Read) - readsBefore, c.blocks) << c.size;
        EXPECT_EQ(files.calls(FileOperation::Write) - writesBefore, c.blocks) << c.size;
        EXPECT_EQ(eventRuns - eventsBefore, c.blocks) << c.size;
        EXPECT_FALSE(drive.exists(kPartial));
        // -1 shows both files were closed before copy returned.
        EXPECT_EQ(SrcFile.FileHandle(), -1);
        EXPECT_EQ(DestFile.FileHandle(), -1);
    }
}

TEST_F(ChunkedCopierTest, TheCopyReachesTheDiskBeforeItTakesTheDestinationsName) {
    drive.write(kSource, content(10241));
    ASSERT_EQ(copier.copy(kSource, kDestination), CopyOutcome::Copied);
    const std::vector<platform::FaultInjectingFileSystem::Call>& log = files.log();
    // The reverse search finds the last write, and base() gives the position just after it. The
    // compared slice is therefore every call made after the last block was written.
    const auto lastWrite = std::find_if(log.rbegin(), log.rend(), [](const auto& call) {
                               return call.operation == FileOperation::Write;
                           }).base();
    // The partial is flushed while still open, then both files are closed, and the rename comes
    // last.
    EXPECT_EQ(
        std::vector(lastWrite, log.end()),
        (std::vector<platform::FaultInjectingFileSystem::Call>{{FileOperation::Flush, kPartial},
                                                               {FileOperation::Close, kSource},
                                                               {FileOperation::Close, kPartial},
                                                               {FileOperation::Rename, kPartial}}));
}

TEST(ChunkedCopierFailureTest, AFailureInTheMiddleOfACopyLeavesNeitherPartialNorDestination) {
    // Failed writes, flushes and closes of the partial all report this message, which names the
    // destination rather than the partial.
    const std::string cannotWrite = std::string("Could not write '") + kDestination +
                                    "': There is not enough space on the disk.";
    const struct {
        const char* what;
        std::function<void(CopyRig&)> arrange;
        std::string message;
    } cases[] = {
        {"a source that shrinks during the copy",
         [](CopyRig& rig) {
             // The hook runs after the first block, so the source shrinks to 15000 bytes while the
             // copier still expects the 25600 it measured.
             rig.afterBlock = [&rig] {
                 std::filesystem::resize_file(rig.drive.host(kSource), 15000);
                 return EventsVerdict::Continue;
             };
         },
         std::string("Could not read '") + kSource +
             "': the file ended after 15000 of 25600 bytes."},
        {"a failed write",
         [](CopyRig& rig) {
             rig.files.failOn(FileOperation::Write, kPartial, platform::win32::kDiskFull);
         },
         cannotWrite},
        {"a failed flush",
         [](CopyRig& rig) {
             rig.files.failOn(FileOperation::Flush, kPartial, platform::win32::kDiskFull);
         },
         cannotWrite},
        {"a failed close",
         [](CopyRig& rig) {
             rig.files.failOn(FileOperation::Close, kPartial, platform::win32::kDiskFull);
         },
         cannotWrite},
        {"a failed rename",
         [](CopyRig& rig) {
             // A failed rename has its own message, which also names the destination.
             rig.files.failOn(FileOperation::Rename, kPartial, platform::win32::kAccessDenied);
         },
         std::string("Could not put the finished copy in place at '") + kDestination +
             "': Access is denied."},
        {"an error while events run",
         [](CopyRig& rig) {
             // An exception from the hook must pass through unchanged, with the cleanup still
             // done.
             rig.afterBlock = []() -> EventsVerdict { throw std::runtime_error("out of memory"); };
         },
         "out of memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh rig, since arrange leaves a hook or an injected fault behind.
        CopyRig rig;
        rig.drive.write(kSource, content(25600));
        c.arrange(rig);
        try {
            rig.copier.copy(kSource, kDestination);
            ADD_FAILURE() << "nothing raised";
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_FALSE(rig.drive.exists(kPartial));
        EXPECT_FALSE(rig.drive.exists(kDestination));
        EXPECT_EQ(rig.SrcFile.FileHandle(), -1);
        EXPECT_EQ(rig.DestFile.FileHandle(), -1);
    }
}

TEST_F(ChunkedCopierTest, LeavesAnExistingDestinationAloneWithoutOpeningTheSource) {
    drive.write(kSource, content(100));
    drive.write(kDestination, "older version");
    // The destination is made read-only, so any write to it would fail.
    std::filesystem::permissions(drive.host(kDestination), std::filesystem::perms::owner_read);

    EXPECT_EQ(copier.copy(kSource, kDestination), CopyOutcome::AlreadyPresent);
    // The check for an existing destination ignores letter case, so a differently cased name for
    // the same file counts as present.
    EXPECT_EQ(copier.copy(kSource, "C:\\PROGRAM FILES\\QUELVAR\\we1.WAV"),
              CopyOutcome::AlreadyPresent);

    EXPECT_EQ(drive.read(kDestination), "older version");
    // Only FindFiles calls appear, so the source is never opened or measured when the destination
    // exists.
    EXPECT_EQ(files.log(), (std::vector<platform::FaultInjectingFileSystem::Call>{
                               {FileOperation::FindFiles, kDestination},
                               {FileOperation::FindFiles, "C:\\PROGRAM FILES\\QUELVAR\\we1.WAV"}}));
}

// A missing file and a missing folder give different numbers and descriptions. Both come from
// asking the source's length, before any file is opened.
TEST_F(ChunkedCopierTest, AMissingSourceFailsOnItsLengthAndLeavesNoDestination) {
    const struct {
        const char* source;
        int number;
        std::string description;
    } cases[] = {
        {kSource, 53, std::string("File not found: '") + kSource + "'"},
        {"C:\\media\\Nothing\\WE1.wav", 76, "Path not found: 'C:\\media\\Nothing\\WE1.wav'"},
    };
    // Another file in the media folder makes that folder exist, so the first case is a missing
    // file rather than a missing path.
    drive.write("C:\\media\\Files\\other.wav", "");
    for (const auto& c : cases) {
        try {
            copier.copy(c.source, kDestination);
            ADD_FAILURE() << "nothing raised";
        } catch (const platform::NumberedError& error) {
            EXPECT_EQ(error.number(), c.number);
            EXPECT_EQ(error.description(), c.description);
        }
        // Neither open is reached, because the length lookup fails first.
        EXPECT_EQ(files.calls(FileOperation::OpenForRead), 0);
        EXPECT_EQ(files.calls(FileOperation::OpenForReadWrite), 0);
        EXPECT_FALSE(drive.exists(kDestination));
        EXPECT_FALSE(drive.exists(kPartial));
    }
}

TEST_F(ChunkedCopierTest, AMissingDestinationFolderRaisesTheOpenError) {
    drive.write(kSource, content(10));
    const std::string destination = "C:\\Program Files\\Missing\\WE1.wav";
    try {
        copier.copy(kSource, destination);
        ADD_FAILURE() << "nothing raised";
    } catch (const platform::NumberedError& error) {
        // The error from opening the partial carries its own number and source, and its
        // description names the destination and holds the system's error text.
        EXPECT_EQ(error.number(), 45602);
        EXPECT_EQ(error.source(), "Win32File Object");
        EXPECT_EQ(error.description(), "Error opening '" + destination +
                                           "'.\r\nError 3\r\nThe system cannot find the "
                                           "path specified.");
    }
}

TEST_F(ChunkedCopierTest, AFailedCopyIsCompletedByTheNextOne) {
    drive.write(kSource, content(25600));
    // The hook throws after the first block, leaving the first attempt unfinished.
    afterBlock = []() -> EventsVerdict { throw std::runtime_error("out of memory"); };
    EXPECT_THROW(copier.copy(kSource, kDestination), std::runtime_error);

    // With the hook cleared, the same copier must start over and produce the whole file.
    afterBlock = nullptr;
    EXPECT_EQ(copier.copy(kSource, kDestination), CopyOutcome::Copied);
    EXPECT_EQ(drive.read(kDestination), content(25600));
    EXPECT_FALSE(drive.exists(kPartial));
}

TEST_F(ChunkedCopierTest, AStalePartialFileLeavesNothingOfItselfBehind) {
    drive.write(kSource, content(100));
    // The stale partial is larger than the source, so any part of it that was kept would show as
    // trailing x bytes in the result.
    drive.write(kPartial, std::string(30000, 'x'));
    EXPECT_EQ(copier.copy(kSource, kDestination), CopyOutcome::Copied);
    EXPECT_EQ(drive.read(kDestination), content(100));
}

TEST_F(ChunkedCopierTest, AStalePartialFileThatCannotGoStopsTheCopy) {
    drive.write(kSource, content(100));
    drive.write(kPartial, std::string(30000, 'x'));
    // Deleting the stale partial is made to fail, which must stop the copy before any destination
    // exists.
    files.failOn(FileOperation::DeleteFile, kPartial, platform::win32::kAccessDenied);
    try {
        copier.copy(kSource, kDestination);
        ADD_FAILURE() << "nothing raised";
    } catch (const platform::FileError& error) {
        EXPECT_STREQ(error.what(), (std::string("Could not remove the unfinished copy '") +
                                    kPartial + "': Access is denied.")
                                       .c_str());
    }
    EXPECT_FALSE(drive.exists(kDestination));
    EXPECT_EQ(SrcFile.FileHandle(), -1);
}

TEST_F(ChunkedCopierTest, APartialFileThatAnotherRunIsWritingIsLeftToIt) {
    drive.write(kSource, content(100));
    // otherRun opens the partial through the unfaulted posix file system and keeps it open with
    // one byte written, like a second copy in progress.
    Random otherRun(posix);
    otherRun.OpenFile(kPartial);
    otherRun.WriteBytes({'x'});

    EXPECT_THROW(copier.copy(kSource, kDestination), platform::FileError);

    // The partial still holds only x, so the copier neither removed nor wrote over it.
    EXPECT_EQ(drive.read(kPartial), "x");
    EXPECT_EQ(SrcFile.FileHandle(), -1);
}

TEST_F(ChunkedCopierTest, AStopBetweenBlocksRemovesThePartialFile) {
    drive.write(kSource, content(25600));
    // Stopping after the first block means only one read happens before the copier cleans up.
    afterBlock = [] { return EventsVerdict::Stop; };
    EXPECT_EQ(copier.copy(kSource, kDestination), CopyOutcome::Stopped);
    EXPECT_EQ(files.calls(FileOperation::Read), 1);
    EXPECT_FALSE(drive.exists(kDestination));
    EXPECT_FALSE(drive.exists(kPartial));
    EXPECT_EQ(SrcFile.FileHandle(), -1);
    EXPECT_EQ(DestFile.FileHandle(), -1);
}

TEST_F(ChunkedCopierTest, ADestinationThatAppearsDuringTheCopyIsNotReplaced) {
    drive.write(kSource, content(100));
    // A file takes the destination's name after the first block, before the rename.
    afterBlock = [this] {
        drive.write(kDestination, "someone else's");
        return EventsVerdict::Continue;
    };
    EXPECT_THROW(copier.copy(kSource, kDestination), platform::FileError);
    // The copy raises a FileError instead of replacing that file, so its content survives.
    EXPECT_EQ(drive.read(kDestination), "someone else's");
}

}  // namespace
}  // namespace quelvar::setup
