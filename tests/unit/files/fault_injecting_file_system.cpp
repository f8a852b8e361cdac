/*
 * Wraps another file system for tests so that each operation goes through pass. pass logs the
 * operation with a path, then either returns the first injected fault that matches or forwards the
 * call and copies the inner file system's last error. Handle operations carry no path of their
 * own. The two open calls therefore record each handle's path in openPaths_, and read, write,
 * flush and close look it up, so a fault can be set on a file name. A handle that was not opened
 * through this wrapper logs an empty path.
 */
#include "tests/unit/files/fault_injecting_file_system.h"

#include <algorithm>

namespace quelvar::platform {

// Faults are only added, never removed. If two faults share an operation and path, the one added
// first wins, because pass stops at the first match.
void FaultInjectingFileSystem::failOn(FileOperation operation, std::string path, Win32Error code) {
    faults_.push_back({operation, std::move(path), code});
}

// Counts log entries of the operation whatever their path, including calls that an injected fault
// failed.
int FaultInjectingFileSystem::calls(FileOperation operation) const {
    return static_cast<int>(std::count_if(
        log_.begin(), log_.end(), [&](const Call& call) { return call.operation == operation; }));
}

template <typename T, typename Forward>
FileResult<T> FaultInjectingFileSystem::pass(FileOperation operation, std::string path,
                                             Forward forward) {
    // The call is logged before faults are checked, so an injected failure still shows in log()
    // and calls().
    log_.push_back({operation, path});
    for (const Fault& fault : faults_) {
        if (fault.operation == operation && fault.path == path) {
            // lastError_ takes the injected code so that lastError() agrees with the failed
            // result, as it would after a real failing call.
            lastError_ = fault.code;
            return FileResult<T>::failure(fault.code);
        }
    }
    // Only a call that no fault matched reaches the inner file system, and its lastError is copied
    // straight after, before any other inner call can change it.
    FileResult<T> result = forward();
    lastError_ = inner_.lastError();
    return result;
}

std::string FaultInjectingFileSystem::pathOf(FileHandle handle) const {
    const auto found = openPaths_.find(handle);
    // An unknown handle maps to an empty path, so a fault set on "" would also catch handle calls
    // on handles this wrapper never opened.
    return found == openPaths_.end() ? std::string() : found->second;
}

FileResult<std::vector<FoundEntry>> FaultInjectingFileSystem::findFiles(std::string_view path,
                                                                        Attributes mask) {
    return pass<std::vector<FoundEntry>>(FileOperation::FindFiles, std::string(path),
                                         [&] { return inner_.findFiles(path, mask); });
}

FileResult<Attributes> FaultInjectingFileSystem::attributes(std::string_view path) {
    return pass<Attributes>(FileOperation::Attributes, std::string(path),
                            [&] { return inner_.attributes(path); });
}

FileStatus FaultInjectingFileSystem::setAttributes(std::string_view path, Attributes attributes) {
    return pass<Done>(FileOperation::SetAttributes, std::string(path),
                      [&] { return inner_.setAttributes(path, attributes); });
}

FileStatus FaultInjectingFileSystem::deleteFile(std::string_view path) {
    return pass<Done>(FileOperation::DeleteFile, std::string(path),
                      [&] { return inner_.deleteFile(path); });
}

FileStatus FaultInjectingFileSystem::createFolder(std::string_view path) {
    return pass<Done>(FileOperation::CreateFolder, std::string(path),
                      [&] { return inner_.createFolder(path); });
}

FileStatus FaultInjectingFileSystem::removeFolder(std::string_view path) {
    return pass<Done>(FileOperation::RemoveFolder, std::string(path),
                      [&] { return inner_.removeFolder(path); });
}

FileResult<FileHandle> FaultInjectingFileSystem::openForRead(std::string_view path) {
    FileResult<FileHandle> handle = pass<FileHandle>(FileOperation::OpenForRead, std::string(path),
                                                     [&] { return inner_.openForRead(path); });
    // Only a successful open yields a handle to remember; a failed or injected-failed open leaves
    // openPaths_ unchanged.
    if (handle.ok()) {
        // If the inner file system hands out a number again after a close, the new path overwrites
        // the old entry.
        openPaths_[handle.value()] = std::string(path);
    }
    return handle;
}

FileResult<FileHandle> FaultInjectingFileSystem::openForReadWrite(std::string_view path) {
    FileResult<FileHandle> handle =
        pass<FileHandle>(FileOperation::OpenForReadWrite, std::string(path),
                         [&] { return inner_.openForReadWrite(path); });
    if (handle.ok()) {
        openPaths_[handle.value()] = std::string(path);
    }
    return handle;
}

FileResult<std::size_t> FaultInjectingFileSystem::read(FileHandle handle,
                                                       std::span<std::uint8_t> buffer) {
    return pass<std::size_t>(FileOperation::Read, pathOf(handle),
                             [&] { return inner_.read(handle, buffer); });
}

FileResult<std::size_t> FaultInjectingFileSystem::write(FileHandle handle,
                                                        std::span<const std::uint8_t> bytes) {
    return pass<std::size_t>(FileOperation::Write, pathOf(handle),
                             [&] { return inner_.write(handle, bytes); });
}

FileStatus FaultInjectingFileSystem::flush(FileHandle handle) {
    return pass<Done>(FileOperation::Flush, pathOf(handle), [&] { return inner_.flush(handle); });
}

FileStatus FaultInjectingFileSystem::close(FileHandle handle) {
    // A close that fails still releases the handle, as the system's does.
    const FileStatus released = inner_.close(handle);
    // pass's forward only returns the stored result, so an injected Close fault replaces the
    // reported status, while lastError_ is still read from the inner file system after its real
    // close.
    FileStatus closed = pass<Done>(FileOperation::Close, pathOf(handle), [&] { return released; });
    // The entry is erased only after pass, so pathOf inside pass still finds the path for logging
    // and fault matching.
    openPaths_.erase(handle);
    return closed;
}

FileResult<std::uint64_t> FaultInjectingFileSystem::fileLength(std::string_view path) {
    return pass<std::uint64_t>(FileOperation::FileLength, std::string(path),
                               [&] { return inner_.fileLength(path); });
}

FileStatus FaultInjectingFileSystem::rename(std::string_view from, std::string_view to) {
    // Logged and matched by the source path only; the destination plays no part in choosing a
    // fault.
    return pass<Done>(FileOperation::Rename, std::string(from),
                      [&] { return inner_.rename(from, to); });
}

}  // namespace quelvar::platform
