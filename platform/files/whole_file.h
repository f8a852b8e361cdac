#pragma once

#include <cstddef>
#include <string>

namespace quelvar::platform {

// A whole file read into memory, or why it could not be.
struct WholeFile {
    std::string bytes;
    std::string failure;  // empty when the file was read

    bool ok() const { return failure.empty(); }
};

// Reads a regular file of at most maxBytes. Anything else fails with a short
// reason ("No such file or directory", "it is not a file", "the file is
// larger than 1 MiB"): a folder, a pipe or a device never blocks the reader,
// and a larger file is refused without being read to its end.
WholeFile readWholeFile(const std::string& hostPath, std::size_t maxBytes);

}  // namespace quelvar::platform
