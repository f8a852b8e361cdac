#pragma once

#include <string_view>

#include "platform/files/path_mapping.h"
#include "platform/shell/shell_link.h"

namespace quelvar::platform {

// Writes a link file at a Windows path. The bytes go to a file beside it
// that then takes its name in one step, so that an existing link is either
// left whole or replaced whole. Throws FileError naming the link.
void saveShellLink(std::string_view path, const ShellLink& link, const PathRoots& roots);

// Reads the link file at a Windows path. Throws FileError naming the file
// when it cannot be read or is not a shell link.
ShellLink loadShellLink(std::string_view path, const PathRoots& roots);

}  // namespace quelvar::platform
