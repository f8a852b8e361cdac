/*
 * Translates between host failures and the platform's numeric error codes. win32ErrorFromErrno
 * folds each POSIX errno into one code, and systemMessageText gives the fixed English text for a
 * code. The two switches are independent: some codes, such as kInvalidName, kAlreadyExists and
 * kDirectoryNameInvalid, have text here but are never produced from an errno.
 */
#include "platform/files/win32_error.h"

#include <cerrno>

namespace quelvar::platform {

// A plain switch over the win32 constants. Each code declared in the header has its own case, so
// only numbers outside that set reach the default.
std::string systemMessageText(Win32Error code) {
    switch (code) {
        case win32::kSuccess:
            return "The operation completed successfully.";
        case win32::kFileNotFound:
            return "The system cannot find the file specified.";
        case win32::kPathNotFound:
            return "The system cannot find the path specified.";
        case win32::kTooManyOpenFiles:
            return "The system cannot open the file.";
        case win32::kAccessDenied:
            return "Access is denied.";
        case win32::kInvalidHandle:
            return "The handle is invalid.";
        case win32::kNotEnoughMemory:
            return "Not enough memory resources are available to process this command.";
        case win32::kNotSameDevice:
            return "The system cannot move the file to a different disk drive.";
        case win32::kWriteProtect:
            return "The media is write protected.";
        case win32::kSharingViolation:
            return "The process cannot access the file because it is being used by another "
                   "process.";
        case win32::kFileExists:
            return "The file exists.";
        case win32::kInvalidParameter:
            return "The parameter is incorrect.";
        case win32::kDiskFull:
            return "There is not enough space on the disk.";
        case win32::kInvalidName:
            return "The filename, directory name, or volume label syntax is incorrect.";
        case win32::kDirectoryNotEmpty:
            return "The directory is not empty.";
        case win32::kAlreadyExists:
            return "Cannot create a file when that file already exists.";
        case win32::kFileNameTooLong:
            return "The filename or extension is too long.";
        case win32::kDirectoryNameInvalid:
            return "The directory name is invalid.";
        case win32::kIoDevice:
            return "The request could not be performed because of an I/O device error.";
        case win32::kCannotResolveName:
            return "The name of the file cannot be resolved by the system.";
        // Any other number gives the empty string, which callers can test for "no text".
        default:
            return {};
    }
}

// Several errnos share one code, and every errno not listed falls to kIoDevice. So the mapping can
// be reversed only loosely: kAccessDenied may have come from EACCES, EPERM or EISDIR.
Win32Error win32ErrorFromErrno(int error) {
    switch (error) {
        case 0:
            return win32::kSuccess;
        case ENOENT:
            return win32::kFileNotFound;
        // ENOTDIR means a component of the path is not a folder, which is reported the same way as
        // a missing path.
        case ENOTDIR:
            return win32::kPathNotFound;
        case EACCES:
        case EPERM:
        // Trying to open or remove a folder as if it were a file counts as a refusal, not as a
        // missing file.
        case EISDIR:
            return win32::kAccessDenied;
        case EBADF:
            return win32::kInvalidHandle;
        case ENOMEM:
            return win32::kNotEnoughMemory;
        case EXDEV:
            return win32::kNotSameDevice;
        case EROFS:
            return win32::kWriteProtect;
        case EBUSY:
        case ETXTBSY:
        // A non-blocking lock that another holder refuses (for example flock with LOCK_NB) fails
        // with EWOULDBLOCK, which reads here as the file being in use.
        case EWOULDBLOCK:
            return win32::kSharingViolation;
        case EEXIST:
            return win32::kFileExists;
        case EINVAL:
            return win32::kInvalidParameter;
        case ENOSPC:
        // A filled quota is reported as a full disk.
        case EDQUOT:
            return win32::kDiskFull;
        case ENOTEMPTY:
            return win32::kDirectoryNotEmpty;
        case ENAMETOOLONG:
            return win32::kFileNameTooLong;
        case ELOOP:
            return win32::kCannotResolveName;
        case EMFILE:
        case ENFILE:
            return win32::kTooManyOpenFiles;
        // Unknown host errors become a generic device error instead of kSuccess or an empty code.
        default:
            return win32::kIoDevice;
    }
}

}  // namespace quelvar::platform
