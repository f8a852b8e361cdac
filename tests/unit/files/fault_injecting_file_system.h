#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace quelvar::platform {

enum class FileOperation {
    FindFiles,
    Attributes,
    SetAttributes,
    DeleteFile,
    CreateFolder,
    RemoveFolder,
    OpenForRead,
    OpenForReadWrite,
    Read,
    Write,
    Flush,
    Close,
    FileLength,
    Rename,
};

// Passes every call on to another file system, keeps a log of the calls,
// and makes chosen ones fail with a chosen code, such as a file that cannot
// be deleted even by root.
class FaultInjectingFileSystem final : public FileSystem {
  public:
    struct Call {
        FileOperation operation;
        std::string path;  // for handle calls, the path the handle was opened with

        bool operator==(const Call&) const = default;
    };

    explicit FaultInjectingFileSystem(FileSystem& inner) : inner_(inner) {}

    // Every later call of the operation on exactly this path fails with the
    // code, without reaching the inner file system.
    void failOn(FileOperation operation, std::string path, Win32Error code);

    const std::vector<Call>& log() const { return log_; }
    int calls(FileOperation operation) const;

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
    struct Fault {
        FileOperation operation;
        std::string path;
        Win32Error code;
    };

    // Logs the call, then either fails it as asked or passes it on.
    template <typename T, typename Forward>
    FileResult<T> pass(FileOperation operation, std::string path, Forward forward);

    std::string pathOf(FileHandle handle) const;

    FileSystem& inner_;
    std::vector<Fault> faults_;
    std::vector<Call> log_;
    std::map<FileHandle, std::string> openPaths_;
    Win32Error lastError_ = win32::kSuccess;
};

}  // namespace quelvar::platform
