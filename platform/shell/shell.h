#pragma once

#include <string>

#include "platform/shell/shell_link.h"

namespace quelvar::platform {

// The desktop shell's services that the programs use.
class Shell {
  public:
    virtual ~Shell() = default;

    // The current user's desktop folder as a Windows path. Throws FileError.
    virtual std::string desktopFolder() = 0;

    // Saves a shortcut at a Windows path, replacing one that is there.
    // Throws FileError naming the shortcut.
    virtual void saveShortcut(const std::string& path, const ShellLink& link) = 0;

    // Posts the shell's command to minimize all windows to the taskbar
    // window; false when there is no taskbar window to post it to.
    virtual bool minimizeAllWindows() = 0;
};

}  // namespace quelvar::platform
