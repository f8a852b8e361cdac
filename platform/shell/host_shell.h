#pragma once

#include "platform/files/path_mapping.h"
#include "platform/shell/shell.h"

namespace quelvar::platform {

// The shell of this desktop: the desktop folder of the user's session and
// shortcuts as shell link files. There is no taskbar window here, so the
// minimize-all command finds nobody to post to.
class HostShell final : public Shell {
  public:
    explicit HostShell(PathRoots roots);

    std::string desktopFolder() override;
    void saveShortcut(const std::string& path, const ShellLink& link) override;
    bool minimizeAllWindows() override;

  private:
    PathRoots roots_;
};

}  // namespace quelvar::platform
