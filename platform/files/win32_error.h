#pragma once

#include <cstdint>
#include <string>

namespace quelvar::platform {

// The programs speak in the platform's error codes; the file layer turns each
// host failure into one of these.
using Win32Error = std::uint32_t;

namespace win32 {
inline constexpr Win32Error kSuccess = 0;
inline constexpr Win32Error kFileNotFound = 2;
inline constexpr Win32Error kPathNotFound = 3;
inline constexpr Win32Error kTooManyOpenFiles = 4;
inline constexpr Win32Error kAccessDenied = 5;
inline constexpr Win32Error kInvalidHandle = 6;
inline constexpr Win32Error kNotEnoughMemory = 8;
inline constexpr Win32Error kNotSameDevice = 17;
inline constexpr Win32Error kWriteProtect = 19;
inline constexpr Win32Error kSharingViolation = 32;
inline constexpr Win32Error kFileExists = 80;
inline constexpr Win32Error kInvalidParameter = 87;
inline constexpr Win32Error kDiskFull = 112;
inline constexpr Win32Error kInvalidName = 123;
inline constexpr Win32Error kDirectoryNotEmpty = 145;
inline constexpr Win32Error kAlreadyExists = 183;
inline constexpr Win32Error kFileNameTooLong = 206;
inline constexpr Win32Error kDirectoryNameInvalid = 267;
inline constexpr Win32Error kIoDevice = 1117;
inline constexpr Win32Error kCannotResolveName = 1921;
}  // namespace win32

// The system's English message text for a code, from the one table; empty
// when the system has no text for it.
std::string systemMessageText(Win32Error code);

// The code the platform reports for a POSIX errno. ENOENT gives "file not
// found"; the file layer tells a missing folder apart itself.
Win32Error win32ErrorFromErrno(int error);

}  // namespace quelvar::platform
