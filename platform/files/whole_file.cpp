#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quelvar::platform {

namespace {

std::string sizeText(std::size_t bytes) {
    return bytes % (std::size_t{1} << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                               : std::to_string(bytes) + " bytes";
}

}  // namespace

WholeFile readWholeFile(const std::string& hostPath, std::size_t maxBytes) {
    // Opened without blocking, so that a pipe at the path cannot hold us.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {{}, std::strerror(errno)};
    }
    WholeFile file;
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        file.failure = std::strerror(errno);
    } else if (!S_ISREG(status.st_mode)) {
        file.failure = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a file";
    } else if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        file.failure = "the file is larger than " + sizeText(maxBytes);
    }
    // Read to the end whatever the size said, bounded all the same: the file
    // may grow while it is read.
    char buffer[65536];
    while (file.ok()) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            file.failure = std::strerror(errno);
        } else if (count == 0) {
            break;
        } else if (file.bytes.size() + static_cast<std::size_t>(count) > maxBytes) {
            file.failure = "the file is larger than " + sizeText(maxBytes);
        } else {
            file.bytes.append(buffer, static_cast<std::size_t>(count));
        }
    }
    ::close(fd);
    if (!file.ok()) {
        file.bytes.clear();
    }
    return file;
}

}  // namespace quelvar::platform
