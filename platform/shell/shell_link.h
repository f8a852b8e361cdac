#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace quelvar::platform {

// The show command for a normal window. Readers take any value other than
// 1, 3 (maximized) and 7 (minimized) as this one.
inline constexpr std::uint32_t kShowNormal = 1;

// What a shell link file (.lnk) says: the file it opens and how. Texts are
// UTF-8; an empty text is left out of the file.
struct ShellLink {
    std::string targetPath;  // a full Windows path
    std::string workingDirectory;
    std::string iconLocation;  // the file that holds the icon
    std::int32_t iconIndex = 0;
    std::uint32_t showCommand = kShowNormal;  // stored as given

    bool operator==(const ShellLink&) const = default;
};

// Why some bytes are not a shell link that can be read or written.
class ShellLinkError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The link in the Windows Shell Link binary format: the header, LinkInfo
// with the target as its local base path, the working folder and the icon
// location as Unicode strings, and the terminal block. Throws ShellLinkError
// for a text too long for the format.
std::vector<std::uint8_t> encodeShellLink(const ShellLink& link);

// The target (LinkInfo's local base path and common path suffix, in Unicode
// when the link has it), the working folder, the icon location and index
// and the show command of a link in that format; the ID list, the other
// strings and the extra data are skipped. Throws ShellLinkError saying what
// is wrong with the bytes.
ShellLink decodeShellLink(std::span<const std::uint8_t> bytes);

}  // namespace quelvar::platform
