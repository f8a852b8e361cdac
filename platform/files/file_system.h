#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_result.h"
#include "platform/files/win32_error.h"

namespace quelvar::platform {

// File attribute bits as the platform defines them.
using Attributes = std::uint32_t;
inline constexpr Attributes kAttributeNormal = 0;
inline constexpr Attributes kAttributeReadOnly = 1;
inline constexpr Attributes kAttributeHidden = 2;
inline constexpr Attributes kAttributeSystem = 4;
inline constexpr Attributes kAttributeFolder = 16;

using FileHandle = std::int32_t;
inline constexpr FileHandle kInvalidFileHandle = -1;

struct FoundEntry {
    std::string name;  // as spelled on disk
    Attributes attributes = kAttributeNormal;

    bool operator==(const FoundEntry&) const = default;
};

// The file services of the platform. Paths are Windows paths; every failure
// is a Win32 code, and lastError() holds the code that the most recent call
// recorded, as the system keeps it for the calling thread. Symbolic links are
// entries of their own: search, listing, attributes and removal never follow
// them.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // The entries that a path names, with its last name a pattern when it
    // holds '*' or '?' ("*.*" is every entry). Ordinary and read-only entries
    // are always included; folders, hidden and system entries only when the
    // mask asks for them. "." and ".." are never among them. Nothing matched
    // is the failure "file not found"; the entries are sorted by name,
    // ignoring letter case.
    virtual FileResult<std::vector<FoundEntry>> findFiles(std::string_view path,
                                                          Attributes mask) = 0;

    virtual FileResult<Attributes> attributes(std::string_view path) = 0;
    // Only read-only is settable; without it the entry becomes writable.
    virtual FileStatus setAttributes(std::string_view path, Attributes attributes) = 0;

    // A read-only file is refused, as is a file that someone holds open.
    virtual FileStatus deleteFile(std::string_view path) = 0;
    virtual FileStatus createFolder(std::string_view path) = 0;
    // Only an empty folder without the read-only attribute can be removed.
    virtual FileStatus removeFolder(std::string_view path) = 0;

    // An existing file for reading, shared with other readers and writers.
    virtual FileResult<FileHandle> openForRead(std::string_view path) = 0;
    // A file for reading and writing, created empty when missing and kept
    // as it is otherwise, with nobody else able to open it meanwhile.
    // Opening an existing file records "already exists" as the last error.
    virtual FileResult<FileHandle> openForReadWrite(std::string_view path) = 0;

    // One read: fills the buffer unless the file ends first; the count read.
    virtual FileResult<std::size_t> read(FileHandle handle, std::span<std::uint8_t> buffer) = 0;
    // One write of all the bytes; the count written.
    virtual FileResult<std::size_t> write(FileHandle handle,
                                          std::span<const std::uint8_t> bytes) = 0;
    virtual FileStatus flush(FileHandle handle) = 0;
    // The handle is released even when the close fails; a failure means
    // that some of what was written may not have reached the file.
    virtual FileStatus close(FileHandle handle) = 0;

    // The length of a file in bytes; a folder is not a file.
    virtual FileResult<std::uint64_t> fileLength(std::string_view path) = 0;
    // Moves a file to a new name; an existing entry at that name is never
    // replaced.
    virtual FileStatus rename(std::string_view from, std::string_view to) = 0;

    virtual Win32Error lastError() const = 0;
};

}  // namespace quelvar::platform
