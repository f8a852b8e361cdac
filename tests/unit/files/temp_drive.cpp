/*
 * Builds a scratch folder under the system temp directory, laid out as a drive C and a working
 * folder, and lets tests reach files in it by Windows path. host, write, read and exists all turn
 * the Windows path into a host path through hostLocationFor with the same roots, so they agree on
 * where a file lives. The destructor removes the whole tree.
 */
#include "tests/unit/files/temp_drive.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quelvar::platform {

namespace fs = std::filesystem;

TempDrive::TempDrive() {
    // mkdtemp replaces the trailing XXXXXX in place, so after the call pattern holds the name of
    // the folder it created; the six X's must stay last.
    std::string pattern = (fs::temp_directory_path() / "quelvar-drive-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    top_ = pattern;
    roots_.driveC = top_ + "/drive_c";
    roots_.workingFolder = top_ + "/work";
    fs::create_directories(roots_.driveC + "/Program Files");
    fs::create_directories(roots_.driveC + "/WINDOWS/SYSTEM32");
    fs::create_directories(roots_.workingFolder);
}

TempDrive::~TempDrive() {
    // Tests leave read-only entries behind; make all writable so that they go.
    std::error_code error;
    // With the error_code form of the constructor, a top_ that cannot be opened gives an empty
    // range instead of an exception from the destructor.
    for (const auto& entry : fs::recursive_directory_iterator(top_, error)) {
        // fs::permissions follows links, so links are skipped to avoid changing the mode of
        // whatever they point at, which may lie outside the tree.
        if (!entry.is_symlink()) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
    }
    fs::remove_all(top_, error);
}

std::string TempDrive::host(std::string_view windowsPath) const {
    // A path that lies on no mapped root gives an empty result, and that is turned into an
    // exception here.
    const auto location = hostLocationFor(windowsPath, roots_);
    if (!location) {
        throw std::invalid_argument("not on a mapped drive: " + std::string(windowsPath));
    }
    return location->path();
}

void TempDrive::write(std::string_view windowsPath, std::string_view content) const {
    const fs::path path = host(windowsPath);
    fs::create_directories(path.parent_path());
    // trunc makes shorter content replace a longer old file completely, and binary keeps bytes
    // such as "\r\n" exactly as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string TempDrive::read(std::string_view windowsPath) const {
    std::ifstream in(host(windowsPath), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + host(windowsPath));
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDrive::exists(std::string_view windowsPath) const {
    std::error_code error;
    // symlink_status counts a dangling link as existing; any error leaves a not-found status, so
    // the result is false.
    return fs::exists(fs::symlink_status(host(windowsPath), error));
}

}  // namespace quelvar::platform
