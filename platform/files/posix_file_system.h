#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>
#include <unordered_set>

#include "platform/files/file_system.h"
#include "platform/files/path_mapping.h"

namespace quelvar::platform {

// The file services on a POSIX host. A folder is a directory; read-only is
// an owner without the write bit; hidden is a name that starts with '.';
// nothing is a system file. Sharing is kept with flock(), so it also holds
// between our programs.
class PosixFileSystem final : public FileSystem {
  public:
    // The roots are asked for on every call, so that a change of the
    // working folder is seen.
    explicit PosixFileSystem(std::function<PathRoots()> roots);
    ~PosixFileSystem() override;

    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;

    FileResult<std::vector<FoundEntry>> findFiles(std::string_view path, Attributes mask) override;
    FileResult<Attributes> attributes(std::string_view path) override;
    FileStatus setAttributes(std::string_view path, Attributes attributes) override;
    FileStatus deleteFile(std::string_view path) override;
    FileStatus createFolder(std::string_view path) override;
    FileStatus removeFolder(std::string_view path) override;
    FileResult<FileHandle> openForRead(std::string_view path) override;
    FileResult<FileHandle> openForReadWrite(std::string_view path) override;
    FileResult<std::size_t> read(FileHandle handle, std::span<std::uint8_t> buffer) override;
    FileResult<std::size_t> write(FileHandle handle, std::span<const std::uint8_t> bytes) override;
    FileStatus flush(FileHandle handle) override;
    FileStatus close(FileHandle handle) override;
    FileResult<std::uint64_t> fileLength(std::string_view path) override;
    FileStatus rename(std::string_view from, std::string_view to) override;
    Win32Error lastError() const override { return lastError_; }

  private:
    template <typename T>
    FileResult<T> record(FileResult<T> result) {
        lastError_ = result.error();
        return result;
    }

    // A path resolved on the host with what lstat() says of it.
    struct HostEntry {
        std::string path;
        struct stat status {};
    };

    FileResult<std::string> hostPath(std::string_view path) const;
    FileResult<HostEntry> hostEntry(std::string_view path) const;
    FileResult<std::vector<FoundEntry>> find(std::string_view path, Attributes mask) const;
    FileStatus removeFile(std::string_view path) const;
    FileStatus removeEmptyFolder(std::string_view path) const;
    FileResult<FileHandle> openShared(std::string_view path);
    FileResult<FileHandle> openExclusive(std::string_view path, bool& existed);

    std::function<PathRoots()> roots_;
    std::unordered_set<FileHandle> handles_;
    Win32Error lastError_ = win32::kSuccess;
};

}  // namespace quelvar::platform
