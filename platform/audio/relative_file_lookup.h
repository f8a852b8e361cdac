#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quelvar::platform {

// Where a relative Windows file name ("WE1.wav", "sub\WE1.wav") lies under a
// host folder. Backslash and slash both separate names; a name that does not
// exist as spelled takes the spelling of an entry that differs from it only
// in letter case, as on Windows. No value when nothing matches, and for a
// name that is empty, absolute or carries a drive.
std::optional<std::filesystem::path> lookUpRelativeFile(std::string_view windowsName,
                                                        const std::filesystem::path& folder);

}  // namespace quelvar::platform
