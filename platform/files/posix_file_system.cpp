/*
 * Carries out the file services on a POSIX host. Each call turns a Windows path into a host path
 * through hostLocationFor and matchCase, with roots fetched fresh, and turns errno into a Win32
 * error. Public methods pass their result through record(), which stores its error as lastError;
 * the private helpers never record, so a public call records once. Handles are host descriptors
 * kept in handles_: read, write, flush and close refuse any other value, and the destructor closes
 * those left open. Readers take a shared flock and read-write opens an exclusive one, both
 * non-blocking, so a conflict fails at once instead of waiting.
 */
#include "platform/files/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

namespace quelvar::platform {

namespace {

// The text after the last '/', or the whole path when it has none: "/a/b.txt" gives "b.txt".
std::string_view baseName(std::string_view hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    return slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1);
}

// The path up to its last '/': "/a/b" gives "/a", "/x" gives "/" and "x" gives ".".
std::string parentOf(std::string_view hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : std::string(hostPath.substr(0, slash));
}

// A missing entry is "file not found" when its folder exists and "path not
// found" when the folder itself is missing, as the platform tells them apart.
Win32Error missingError(std::string_view hostPath) {
    struct stat status;
    // stat() follows links, so a parent that is a link to a folder also counts as an existing
    // folder.
    const std::string parent = parentOf(hostPath);
    return ::stat(parent.c_str(), &status) == 0 && S_ISDIR(status.st_mode) ? win32::kFileNotFound
                                                                           : win32::kPathNotFound;
}

// Only ENOENT needs the folder check that tells a missing file from a missing path; every other
// errno is mapped directly.
Win32Error errorFor(int error, std::string_view hostPath) {
    return error == ENOENT ? missingError(hostPath) : win32ErrorFromErrno(error);
}

template <typename T>
FileResult<T> failure(Win32Error error) {
    return FileResult<T>::failure(error);
}

// The desktop runs a file as a program by its name, the host by its
// permission: a file that comes to carry a program's name (by creation or by
// rename) may be run wherever it may be read.
bool namedAsProgram(std::string_view hostPath) {
    // The dot must lie in the last name: "/a.exe/b" has a dot but a '/' after it, so it names no
    // program. The extension is folded, so "/x/Setup.EXE" gives ".exe".
    const std::size_t dot = hostPath.rfind('.');
    if (dot == std::string_view::npos || hostPath.find('/', dot) != std::string_view::npos) {
        return false;
    }
    std::string extension(hostPath.substr(dot));
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension == ".exe" || extension == ".com";
}

void letRunIfNamedAsProgram(int fd, std::string_view hostPath) {
    struct stat status;
    if (namedAsProgram(hostPath) && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        // Shifting the read bits right by two turns each into its execute bit (owner 0400 to 0100,
        // group 0040 to 0010, other 0004 to 0001): mode 0644 becomes 0755. Only regular files
        // change, and a failing fchmod is ignored.
        const mode_t readable = status.st_mode & (S_IRUSR | S_IRGRP | S_IROTH);
        ::fchmod(fd, status.st_mode | (readable >> 2));
    }
}

bool isReadOnly(const struct stat& status) {
    // Only the owner's write bit counts, and a link is never read-only.
    return !S_ISLNK(status.st_mode) && (status.st_mode & S_IWUSR) == 0;
}

// Starts from kAttributeNormal and adds bits; name is the entry's own name, so a leading '.' makes
// it hidden. kAttributeSystem is never set here.
Attributes attributesOf(const struct stat& status, std::string_view name) {
    Attributes attributes = kAttributeNormal;
    if (S_ISDIR(status.st_mode)) {
        attributes |= kAttributeFolder;
    }
    if (isReadOnly(status)) {
        attributes |= kAttributeReadOnly;
    }
    if (!name.empty() && name.front() == '.') {
        attributes |= kAttributeHidden;
    }
    return attributes;
}

// Folders, hidden and system entries need their bit in the mask; read-only
// is no restriction.
bool wantedByMask(Attributes attributes, Attributes mask) {
    // Example: a hidden folder with mask kAttributeFolder leaves the hidden bit after masking, so
    // it is left out; with both bits in the mask it is kept.
    constexpr Attributes kRestricting = kAttributeFolder | kAttributeHidden | kAttributeSystem;
    return (attributes & kRestricting & ~mask) == 0;
}

char folded(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// '*' tries every split of name, from matching nothing to matching all of it; '?' takes exactly
// one character; any other character matches its counterpart ignoring letter case.
bool matchesWildcards(std::string_view name, std::string_view pattern) {
    if (pattern.empty()) {
        return name.empty();
    }
    if (pattern.front() == '*') {
        for (std::size_t skip = 0; skip <= name.size(); ++skip) {
            if (matchesWildcards(name.substr(skip), pattern.substr(1))) {
                return true;
            }
        }
        return false;
    }
    return !name.empty() &&
           (pattern.front() == '?' || folded(pattern.front()) == folded(name.front())) &&
           matchesWildcards(name.substr(1), pattern.substr(1));
}

// As on the platform, a trailing ".*" also matches a name without a dot, so
// "*.*" is every name.
bool matchesPattern(std::string_view name, std::string_view pattern) {
    // Example: "README" fails "*.*" as written, then matches the "*" left after dropping ".*".
    if (matchesWildcards(name, pattern)) {
        return true;
    }
    return pattern.ends_with(".*") && matchesWildcards(name, pattern.substr(0, pattern.size() - 2));
}

bool isPattern(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

// Orders names ignoring case and breaks ties by byte order, so names that differ only in case
// still sort in a fixed order ("A" before "a"), which gives sort a strict ordering.
bool lessIgnoringCase(const FoundEntry& a, const FoundEntry& b) {
    const auto byFoldedChar = [](char x, char y) { return folded(x) < folded(y); };
    if (std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                     byFoldedChar)) {
        return true;
    }
    if (std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                     byFoldedChar)) {
        return false;
    }
    return a.name < b.name;
}

// A missing folder is "path not found", never "file not found". The unique_ptr closes the
// directory on every return. Names are matched before any stat, and fstatat does not follow links,
// so a link is reported as itself. An empty result is no error here; find decides that.
FileResult<std::vector<FoundEntry>> listFolder(const std::string& folder, std::string_view pattern,
                                               Attributes mask) {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    if (!directory) {
        const int error = errno;
        return failure<std::vector<FoundEntry>>(error == ENOENT ? win32::kPathNotFound
                                                                : win32ErrorFromErrno(error));
    }
    std::vector<FoundEntry> entries;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !matchesPattern(name, pattern)) {
            continue;
        }
        struct stat status;
        if (::fstatat(::dirfd(directory.get()), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;  // gone since the folder was read
        }
        const Attributes attributes = attributesOf(status, name);
        if (wantedByMask(attributes, mask)) {
            entries.push_back({std::string(name), attributes});
        }
    }
    return entries;
}

}  // namespace

PosixFileSystem::PosixFileSystem(std::function<PathRoots()> roots) : roots_(std::move(roots)) {}

// Closes every descriptor still registered; errors from close are ignored here.
PosixFileSystem::~PosixFileSystem() {
    for (const FileHandle handle : handles_) {
        ::close(handle);
    }
}

// A path that maps to no host location fails as "path not found"; otherwise each name takes its
// spelling on disk.
FileResult<std::string> PosixFileSystem::hostPath(std::string_view path) const {
    const std::optional<HostLocation> location = hostLocationFor(path, roots_());
    if (!location) {
        return failure<std::string>(win32::kPathNotFound);
    }
    return matchCase(*location);
}

// lstat() does not follow a link, so callers see the link itself; a failure is mapped with the
// case-matched path.
FileResult<PosixFileSystem::HostEntry> PosixFileSystem::hostEntry(std::string_view path) const {
    FileResult<std::string> host = hostPath(path);
    if (!host.ok()) {
        return failure<HostEntry>(host.error());
    }
    HostEntry entry;
    entry.path = std::move(host.value());
    if (::lstat(entry.path.c_str(), &entry.status) != 0) {
        return failure<HostEntry>(errorFor(errno, entry.path));
    }
    return entry;
}

// The helper find records nothing, so the result is recorded once here.
FileResult<std::vector<FoundEntry>> PosixFileSystem::findFiles(std::string_view path,
                                                               Attributes mask) {
    return record(find(path, mask));
}

FileResult<std::vector<FoundEntry>> PosixFileSystem::find(std::string_view path,
                                                          Attributes mask) const {
    // The last name is split off as the name or pattern to look for and only the folder above it
    // is case-matched; a path with no names, such as a drive's root, has nothing to find and fails
    // as "file not found".
    std::optional<HostLocation> location = hostLocationFor(path, roots_());
    if (!location) {
        return failure<std::vector<FoundEntry>>(win32::kPathNotFound);
    }
    if (location->components.empty()) {
        return failure<std::vector<FoundEntry>>(win32::kFileNotFound);
    }
    const std::string name = std::move(location->components.back());
    location->components.pop_back();
    const std::string folder = matchCase(*location);

    std::vector<FoundEntry> entries;
    if (isPattern(name)) {
        FileResult<std::vector<FoundEntry>> listed = listFolder(folder, name, mask);
        if (!listed.ok()) {
            return listed;
        }
        entries = std::move(listed.value());
    } else {
        // The case-matched folder serves as the root, so only the one name is matched:
        // "readme.TXT" finds and returns "ReadMe.txt" as spelled on disk.
        const std::string host = matchCase(HostLocation{folder, {name}});
        struct stat status;
        if (::lstat(host.c_str(), &status) != 0) {
            return failure<std::vector<FoundEntry>>(errorFor(errno, host));
        }
        const FoundEntry entry{std::string(baseName(host)), attributesOf(status, baseName(host))};
        if (wantedByMask(entry.attributes, mask)) {
            entries.push_back(entry);
        }
    }
    // Nothing found, or nothing left after the mask, is "file not found" in both branches.
    if (entries.empty()) {
        return failure<std::vector<FoundEntry>>(win32::kFileNotFound);
    }
    std::sort(entries.begin(), entries.end(), lessIgnoringCase);
    return entries;
}

// Attributes come from lstat() of the case-matched path and the name at its end.
FileResult<Attributes> PosixFileSystem::attributes(std::string_view path) {
    const FileResult<HostEntry> entry = hostEntry(path);
    if (!entry.ok()) {
        return record(failure<Attributes>(entry.error()));
    }
    return record(
        FileResult<Attributes>(attributesOf(entry.value().status, baseName(entry.value().path))));
}

// Only the read-only bit is acted on. Setting it removes all three write bits (0664 becomes 0444);
// clearing it adds only the owner's (0444 becomes 0644).
FileStatus PosixFileSystem::setAttributes(std::string_view path, Attributes attributes) {
    const FileResult<HostEntry> entry = hostEntry(path);
    if (!entry.ok()) {
        return record(failure<Done>(entry.error()));
    }
    const struct stat& status = entry.value().status;
    if (S_ISLNK(status.st_mode)) {
        return record(FileStatus(Done{}));  // a link has no attributes of its own to change
    }
    // Masking with 07777 drops the file type bits that chmod() does not take; chmod is called only
    // when the mode would change.
    const mode_t mode = status.st_mode & 07777;
    const mode_t wanted = (attributes & kAttributeReadOnly) != 0
                              ? mode & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH)
                              : mode | S_IWUSR;
    if (wanted != mode && ::chmod(entry.value().path.c_str(), wanted) != 0) {
        return record(failure<Done>(win32ErrorFromErrno(errno)));
    }
    return record(FileStatus(Done{}));
}

FileStatus PosixFileSystem::deleteFile(std::string_view path) {
    return record(removeFile(path));
}

// Folders and read-only files are refused. A regular file is probed with a non-blocking exclusive
// flock: any open handle holds a shared or exclusive lock that makes the probe fail with
// EWOULDBLOCK, this object's own handles included, so such a file fails as a sharing violation.
// O_NOFOLLOW skips the probe for a link, and when the probe cannot open the file the unlink goes
// ahead.
FileStatus PosixFileSystem::removeFile(std::string_view path) const {
    const FileResult<HostEntry> entry = hostEntry(path);
    if (!entry.ok()) {
        return failure<Done>(entry.error());
    }
    const char* const name = entry.value().path.c_str();
    const struct stat& status = entry.value().status;
    if (S_ISDIR(status.st_mode) || isReadOnly(status)) {
        return failure<Done>(win32::kAccessDenied);
    }
    if (S_ISREG(status.st_mode)) {
        const int fd = ::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            const bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(fd);
            if (inUse) {
                return failure<Done>(win32::kSharingViolation);
            }
        }
    }
    if (::unlink(name) != 0) {
        return failure<Done>(errorFor(errno, entry.value().path));
    }
    return Done{};
}

// The mode 0777 is narrowed by the process umask. An existing entry of any kind gives "already
// exists"; a missing parent gives "path not found" through errorFor.
FileStatus PosixFileSystem::createFolder(std::string_view path) {
    const FileResult<std::string> host = hostPath(path);
    if (!host.ok()) {
        return record(failure<Done>(host.error()));
    }
    if (::mkdir(host.value().c_str(), 0777) != 0) {
        const int error = errno;
        return record(
            failure<Done>(error == EEXIST ? win32::kAlreadyExists : errorFor(error, host.value())));
    }
    return record(FileStatus(Done{}));
}

FileStatus PosixFileSystem::removeFolder(std::string_view path) {
    return record(removeEmptyFolder(path));
}

// lstat() makes a link to a folder count as no folder, so it fails as an invalid folder name
// instead of being followed.
FileStatus PosixFileSystem::removeEmptyFolder(std::string_view path) const {
    const FileResult<HostEntry> entry = hostEntry(path);
    if (!entry.ok()) {
        return failure<Done>(entry.error());
    }
    const char* const name = entry.value().path.c_str();
    const struct stat& status = entry.value().status;
    if (!S_ISDIR(status.st_mode)) {
        return failure<Done>(win32::kDirectoryNameInvalid);
    }
    if (isReadOnly(status)) {
        return failure<Done>(win32::kAccessDenied);
    }
    if (::rmdir(name) != 0) {
        const int error = errno;
        // rmdir() may report a folder that is not empty with either ENOTEMPTY or EEXIST; both are
        // mapped to "directory not empty".
        return failure<Done>(error == ENOTEMPTY || error == EEXIST
                                 ? win32::kDirectoryNotEmpty
                                 : errorFor(error, entry.value().path));
    }
    return Done{};
}

FileResult<FileHandle> PosixFileSystem::openForRead(std::string_view path) {
    return record(openShared(path));
}

// Anything but a regular file, folders included, is "access denied". The shared lock fails when
// another handle holds the exclusive one, and the descriptor is registered only once it holds its
// lock.
FileResult<FileHandle> PosixFileSystem::openShared(std::string_view path) {
    const FileResult<std::string> host = hostPath(path);
    if (!host.ok()) {
        return failure<FileHandle>(host.error());
    }
    // Non-blocking, so that a pipe or device given as a file cannot hang us.
    const int fd = ::open(host.value().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return failure<FileHandle>(errorFor(errno, host.value()));
    }
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return failure<FileHandle>(win32::kAccessDenied);
    }
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return failure<FileHandle>(win32ErrorFromErrno(error));
    }
    handles_.insert(fd);
    return fd;
}

// A successful open of a file that already existed leaves lastError at "already exists" while
// still returning the handle, so a caller can tell an opened file from a created one.
FileResult<FileHandle> PosixFileSystem::openForReadWrite(std::string_view path) {
    bool existed = false;
    FileResult<FileHandle> result = record(openExclusive(path, existed));
    if (result.ok() && existed) {
        lastError_ = win32::kAlreadyExists;
    }
    return result;
}

// The file is created when missing and never truncated, so existing contents stay. existed is set
// from stat(), which follows links, and is written before any later failure. The exclusive lock
// fails when any other handle, shared or exclusive, is open.
FileResult<FileHandle> PosixFileSystem::openExclusive(std::string_view path, bool& existed) {
    const FileResult<std::string> host = hostPath(path);
    if (!host.ok()) {
        return failure<FileHandle>(host.error());
    }
    const char* const name = host.value().c_str();
    struct stat status;
    existed = ::stat(name, &status) == 0;
    if (existed && (S_ISDIR(status.st_mode) || isReadOnly(status))) {
        return failure<FileHandle>(win32::kAccessDenied);
    }
    // The mode 0666 is narrowed by the process umask.
    const int fd = ::open(name, O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        return failure<FileHandle>(errorFor(errno, host.value()));
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return failure<FileHandle>(win32::kAccessDenied);
    }
    // Only a file this call created gets execute bits; an existing file keeps its mode.
    if (!existed) {
        letRunIfNamedAsProgram(fd, host.value());
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return failure<FileHandle>(win32ErrorFromErrno(error));
    }
    handles_.insert(fd);
    return fd;
}

// Reads until the buffer is full or the file ends, retrying on EINTR, so a count below the
// buffer's size means the end was reached. An empty buffer gives 0 without reading.
FileResult<std::size_t> PosixFileSystem::read(FileHandle handle, std::span<std::uint8_t> buffer) {
    if (!handles_.contains(handle)) {
        return record(failure<std::size_t>(win32::kInvalidHandle));
    }
    std::size_t total = 0;
    while (total < buffer.size()) {
        const ssize_t count = ::read(handle, buffer.data() + total, buffer.size() - total);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return record(failure<std::size_t>(win32ErrorFromErrno(errno)));
        }
        if (count == 0) {
            break;
        }
        total += static_cast<std::size_t>(count);
    }
    return record(FileResult<std::size_t>(total));
}

// Writes until every byte is taken, retrying on EINTR; an error returns failure even when some
// bytes were already written.
FileResult<std::size_t> PosixFileSystem::write(FileHandle handle,
                                               std::span<const std::uint8_t> bytes) {
    if (!handles_.contains(handle)) {
        return record(failure<std::size_t>(win32::kInvalidHandle));
    }
    std::size_t total = 0;
    while (total < bytes.size()) {
        const ssize_t count = ::write(handle, bytes.data() + total, bytes.size() - total);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return record(failure<std::size_t>(win32ErrorFromErrno(errno)));
        }
        total += static_cast<std::size_t>(count);
    }
    return record(FileResult<std::size_t>(total));
}

FileStatus PosixFileSystem::flush(FileHandle handle) {
    if (!handles_.contains(handle)) {
        return record(failure<Done>(win32::kInvalidHandle));
    }
    // fsync() pushes the file's data to the device.
    if (::fsync(handle) != 0) {
        return record(failure<Done>(win32ErrorFromErrno(errno)));
    }
    return record(FileStatus(Done{}));
}

FileStatus PosixFileSystem::close(FileHandle handle) {
    // The handle leaves the set before close(), so a failing close still leaves it unusable.
    if (handles_.erase(handle) == 0) {
        return record(failure<Done>(win32::kInvalidHandle));
    }
    // Some file systems (network, quota) report a write they could not
    // finish only here. The descriptor is gone either way: never close twice.
    if (::close(handle) != 0) {
        return record(failure<Done>(win32ErrorFromErrno(errno)));
    }
    return record(FileStatus(Done{}));
}

// stat() follows links, so a link reports its target's length. A folder has no length and fails as
// "file not found".
FileResult<std::uint64_t> PosixFileSystem::fileLength(std::string_view path) {
    const FileResult<std::string> host = hostPath(path);
    if (!host.ok()) {
        return record(failure<std::uint64_t>(host.error()));
    }
    struct stat status;
    if (::stat(host.value().c_str(), &status) != 0) {
        return record(failure<std::uint64_t>(errorFor(errno, host.value())));
    }
    if (S_ISDIR(status.st_mode)) {
        return record(failure<std::uint64_t>(win32::kFileNotFound));
    }
    return record(FileResult<std::uint64_t>(static_cast<std::uint64_t>(status.st_size)));
}

// A path on either side that maps nowhere fails as "path not found". lstat() of the source reports
// a missing source with the source's path, and keeps its type for the step after the rename.
FileStatus PosixFileSystem::rename(std::string_view from, std::string_view to) {
    const FileResult<std::string> source = hostPath(from);
    const FileResult<std::string> target = hostPath(to);
    if (!source.ok() || !target.ok()) {
        return record(failure<Done>(win32::kPathNotFound));
    }
    const char* const sourceName = source.value().c_str();
    const char* const targetName = target.value().c_str();
    struct stat status;
    if (::lstat(sourceName, &status) != 0) {
        return record(failure<Done>(errorFor(errno, source.value())));
    }
    // RENAME_NOREPLACE makes the kernel refuse an existing target, so it is never replaced.
    int result = ::renameat2(AT_FDCWD, sourceName, AT_FDCWD, targetName, RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system that cannot refuse to replace: look first.
        if (::lstat(targetName, &status) == 0) {
            return record(failure<Done>(win32::kAlreadyExists));
        }
        result = ::rename(sourceName, targetName);
    }
    if (result != 0) {
        const int error = errno;
        return record(failure<Done>(error == EEXIST ? win32::kAlreadyExists
                                                    : errorFor(error, target.value())));
    }
    // A regular file renamed to a program name gets execute bits, the same as a newly created one;
    // O_NOFOLLOW keeps this off a link put at the target.
    if (S_ISREG(status.st_mode)) {
        const int fd = ::open(targetName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            letRunIfNamedAsProgram(fd, target.value());
            ::close(fd);
        }
    }
    return record(FileStatus(Done{}));
}

}  // namespace quelvar::platform
