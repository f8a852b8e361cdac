#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"

namespace quelvar::uninstall {

// What the uninstaller removes: the setup's fixed install folder and the
// shortcut it left on the desktop. Kept here rather than taken from the
// setup, which this program does not link.
inline constexpr std::string_view kInstallFolder = "C:\\Program Files\\Quelvar";
inline constexpr std::string_view kShortcutName = "Quelvar";
inline constexpr std::string_view kShortcutExtension = ".lnk";

// Shows the path about to be removed, painted before the call returns.
using StatusDisplay = std::function<void(const std::string& path)>;

// The desktop folder as a Windows path, or nothing when it cannot be found.
using DesktopLookup = std::function<std::optional<std::string>()>;

// Removes a folder tree and the desktop shortcut. Every step that fails is
// skipped and the work goes on; nothing is reported.
class Uninstaller {
  public:
    Uninstaller(platform::FileSystem& files, StatusDisplay status);

    // The folder tree, then the shortcut. The tree is removed only when the
    // folder is the install folder; any other is left alone, a relative one
    // too, since no working folder is known here. The shortcut step runs in
    // either case, as it does after any step that fails.
    void run(const std::string& folder, const DesktopLookup& desktop);

    // Empties and removes the folder, depth first, while the install folder
    // exists. Acts only on what lies inside the folder: a symbolic link is
    // removed as an entry of its own and never followed, and a name that
    // would lead elsewhere is left alone.
    void RemoveFolderTree(const std::string& folder);

    // Deletes "Quelvar.lnk" from the desktop when an exact search finds it.
    void deleteShortcut(const DesktopLookup& desktop);

  private:
    bool installFolderExists();
    // True for a folder of its own (not a link to one), made writable so
    // that its entries can go.
    bool readyToEmpty(const std::string& folder);
    void removeFile(const std::string& path);

    platform::FileSystem& files_;
    StatusDisplay status_;
};

}  // namespace quelvar::uninstall
