/*
 * Pins down how host failures become Windows-style error codes and messages. systemMessageText
 * gives a fixed English text per code, or an empty string for a code it does not know.
 * win32ErrorFromErrno folds errno values onto the win32 constants. FileError builds what() from an
 * action, the quoted path and the message for its code, and keeps the code and path for callers.
 */
#include "platform/files/win32_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/files/file_error.h"

namespace quelvar::platform {
namespace {

TEST(SystemMessageTextTest, GivesTheSystemsTextOrNothing) {
    const struct {
        Win32Error code;
        const char* text;
    } cases[] = {
        {2, "The system cannot find the file specified."},
        {3, "The system cannot find the path specified."},
        {5, "Access is denied."},
        {32, "The process cannot access the file because it is being used by another process."},
        {80, "The file exists."},
        {145, "The directory is not empty."},
        {183, "Cannot create a file when that file already exists."},
        {9999, ""},
    };
    for (const auto& c : cases) {
        // The 9999 row checks that an unknown code yields an empty string rather than a
        // placeholder text.
        EXPECT_EQ(systemMessageText(c.code), c.text) << c.code;
    }
}

TEST(Win32ErrorFromErrnoTest, MapsHostFailuresToPlatformCodes) {
    const struct {
        int error;
        Win32Error code;
    } cases[] = {
        {ENOENT, win32::kFileNotFound},          {ENOTDIR, win32::kPathNotFound},
        {EACCES, win32::kAccessDenied},          {EPERM, win32::kAccessDenied},
        {EWOULDBLOCK, win32::kSharingViolation}, {EEXIST, win32::kFileExists},
        {ENOTEMPTY, win32::kDirectoryNotEmpty},  {ENOSPC, win32::kDiskFull},
        {EXDEV, win32::kNotSameDevice},          {EPROTO, win32::kIoDevice},
    };
    for (const auto& c : cases) {
        // The mapping is many-to-one: both EACCES and EPERM must come out as kAccessDenied.
        EXPECT_EQ(win32ErrorFromErrno(c.error), c.code) << c.error;
    }
}

TEST(FileErrorTest, NamesTheFileAndTheReason) {
    const FileError known("Could not write", "C:\\Program Files\\Quelvar\\WE1.wav",
                          win32::kDiskFull);
    // The message takes the form "<action> '<path>': <system text>", with the path kept exactly as
    // given, backslashes included.
    EXPECT_STREQ(known.what(),
                 "Could not write 'C:\\Program Files\\Quelvar\\WE1.wav': There is not enough "
                 "space on the disk.");
    EXPECT_EQ(known.code(), win32::kDiskFull);
    EXPECT_EQ(known.path(), "C:\\Program Files\\Quelvar\\WE1.wav");

    // Although systemMessageText returns "" for 9999, FileError still supplies "Unknown Error." so
    // the message never ends with an empty reason.
    EXPECT_STREQ(FileError("Could not read", "Z:\\a", 9999).what(),
                 "Could not read 'Z:\\a': Unknown Error.");
}

}  // namespace
}  // namespace quelvar::platform
