/*
 * Turns a Windows path into a host path through the drive roots, then writes or reads a shell link
 * file there, turning each failure into a FileError that names the Windows path. Saving encodes
 * the link first, writes it to a sibling file with a .partial suffix, syncs and closes that file,
 * and renames it over the link. Reading checks that the path is a regular file of bounded size,
 * reads exactly that many bytes and decodes them. Descriptor owns each open file, so it is closed
 * on every throw.
 */
#include "platform/shell/shell_link_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "platform/files/file_error.h"

namespace quelvar::platform {

namespace {

// A link is a few hundred bytes; anything this large is something else.
constexpr off_t kLargestLink = 1 << 20;

// Owns one file descriptor and closes it when destroyed; a negative value means it holds none, and
// copying is forbidden so that no descriptor is closed twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Closes now, so that a failing close is seen.
    int close() { return ::close(std::exchange(fd_, -1)); }

  private:
    int fd_;
};

// Throws kPathNotFound when the path lies outside every mapped root; otherwise returns the host
// path that matchCase gives for the location.
std::string hostPathOf(std::string_view path, const PathRoots& roots, std::string_view action) {
    const std::optional<HostLocation> location = hostLocationFor(path, roots);
    if (!location) {
        throw FileError(action, path, win32::kPathNotFound);
    }
    return matchCase(*location);
}

// ENOENT from opening a file in a folder means the folder is missing.
Win32Error openError(int error) {
    return error == ENOENT ? win32::kPathNotFound : win32ErrorFromErrno(error);
}

}  // namespace

void saveShellLink(std::string_view path, const ShellLink& link, const PathRoots& roots) {
    constexpr std::string_view kAction = "Could not save the shortcut";
    // The path is mapped and the link encoded before anything is created, so a bad path or an
    // over-long text leaves the disk untouched.
    const std::string host = hostPathOf(path, roots, kAction);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = encodeShellLink(link);
    } catch (const ShellLinkError& error) {
        throw FileError(kAction, path, error.what());
    }
    // O_TRUNC discards a partial file left by an earlier failed save, and O_NOFOLLOW makes the
    // open fail rather than write through a symbolic link at that name.
    const std::string partial = host + ".partial";
    Descriptor file(
        ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (file.get() < 0) {
        throw FileError(kAction, path, openError(errno));
    }
    // Each failure after the partial file exists removes it, so the old link, if any, stays as it
    // was.
    const auto fail = [&](int error) {
        ::unlink(partial.c_str());
        throw FileError(kAction, path, win32ErrorFromErrno(error));
    };
    std::size_t written = 0;
    // write may take fewer bytes than asked, and the loop resumes after those; a call cut short by
    // a signal (EINTR) adds nothing and is retried.
    while (written < bytes.size()) {
        const ssize_t count = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno != EINTR) {
            fail(errno);
        }
        written += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    // fsync puts the bytes on disk before the rename makes them the link, and the explicit close
    // reports a late write error; after it the destructor has nothing to close.
    if (::fsync(file.get()) != 0 || file.close() != 0) {
        fail(errno);
    }
    if (::rename(partial.c_str(), host.c_str()) != 0) {
        fail(errno);
    }
}

ShellLink loadShellLink(std::string_view path, const PathRoots& roots) {
    constexpr std::string_view kAction = "Could not read the shortcut";
    const std::string host = hostPathOf(path, roots, kAction);
    // Without blocking, so that a pipe at the path cannot hold the reader.
    Descriptor file(::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    // errno comes from whichever of open or fstat failed; a missing file gives kFileNotFound here,
    // whereas saving gives kPathNotFound for a missing folder.
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
        throw FileError(kAction, path,
                        errno == ENOENT ? win32::kFileNotFound : win32ErrorFromErrno(errno));
    }
    // Folders, pipes, devices and anything over 1 MiB are refused before a byte is read.
    if (!S_ISREG(status.st_mode) || status.st_size > kLargestLink) {
        throw FileError(kAction, path, "it is not a shell link.");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t read = 0;
    // Exactly st_size bytes are read: a file that grows meanwhile is cut at the size seen, and one
    // that shrinks reaches end of file (count 0) and is refused.
    while (read < bytes.size()) {
        const ssize_t count = ::read(file.get(), bytes.data() + read, bytes.size() - read);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            if (count == 0) {
                throw FileError(kAction, path, "it became shorter while it was read.");
            }
            throw FileError(kAction, path, win32ErrorFromErrno(errno));
        }
        read += static_cast<std::size_t>(count);
    }
    // Decoder errors are rethrown as FileError carrying the decoder's message.
    try {
        return decodeShellLink(bytes);
    } catch (const ShellLinkError& error) {
        throw FileError(kAction, path, error.what());
    }
}

}  // namespace quelvar::platform
