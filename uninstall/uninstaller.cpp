#include "uninstall/uninstaller.h"

#include <utility>
#include <vector>

#include "platform/files/path_mapping.h"

namespace quelvar::uninstall {

namespace {

using platform::Attributes;
using platform::FileResult;
using platform::FoundEntry;

// Sub-folders and hidden, system and read-only files are listed along with
// ordinary files.
constexpr Attributes kEveryEntry = platform::kAttributeFolder | platform::kAttributeSystem |
                                   platform::kAttributeHidden | platform::kAttributeReadOnly;

// A listed name that stands for one entry inside the folder. "." and ".."
// name the folder and its parent; a separator, which a POSIX name may hold,
// would make the joined path lead somewhere else.
bool isEntryName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/") == std::string_view::npos;
}

struct ListedEntry {
    std::string path;
    Attributes attributes;
};

}  // namespace

Uninstaller::Uninstaller(platform::FileSystem& files, StatusDisplay status)
    : files_(files), status_(std::move(status)) {}

void Uninstaller::run(const std::string& folder, const DesktopLookup& desktop) {
    if (platform::sameWindowsPath(folder, kInstallFolder, platform::PathRoots{})) {
        RemoveFolderTree(folder);
    }
    deleteShortcut(desktop);
}

void Uninstaller::RemoveFolderTree(const std::string& folder) {
    if (!installFolderExists()) {
        return;
    }
    if (readyToEmpty(folder)) {
        // Every entry is listed before any is removed: the calls for the
        // sub-folders run listings of their own.
        std::vector<ListedEntry> entries;
        const FileResult<std::vector<FoundEntry>> listed =
            files_.findFiles(platform::joinWindowsPath(folder, "*.*"), kEveryEntry);
        if (listed.ok()) {
            entries.reserve(listed.value().size());
            for (const FoundEntry& entry : listed.value()) {
                if (isEntryName(entry.name)) {
                    entries.push_back(
                        {platform::joinWindowsPath(folder, entry.name), entry.attributes});
                }
            }
        }
        for (const ListedEntry& entry : entries) {
            // A link is never a folder here, so it goes as a file would.
            if ((entry.attributes & platform::kAttributeFolder) != 0) {
                RemoveFolderTree(entry.path);
            } else {
                removeFile(entry.path);
            }
        }
    }
    status_(folder);
    (void)files_.setAttributes(folder, platform::kAttributeNormal);
    (void)files_.removeFolder(folder);
}

void Uninstaller::deleteShortcut(const DesktopLookup& desktop) {
    const std::optional<std::string> desktopFolder = desktop();
    if (!desktopFolder) {
        return;
    }
    const std::string shortcut = platform::joinWindowsPath(
        *desktopFolder, std::string(kShortcutName) + std::string(kShortcutExtension));
    if (files_.findFiles(shortcut, platform::kAttributeNormal).ok()) {
        (void)files_.deleteFile(shortcut);
    }
}

bool Uninstaller::installFolderExists() {
    return files_.findFiles(kInstallFolder, platform::kAttributeFolder).ok();
}

bool Uninstaller::readyToEmpty(const std::string& folder) {
    // Asked again right before the listing, which narrows the time in which
    // a listed folder could have been swapped for a link.
    const FileResult<Attributes> attributes = files_.attributes(folder);
    if (!attributes.ok() || (attributes.value() & platform::kAttributeFolder) == 0) {
        return false;
    }
    // A folder without write permission keeps its entries on POSIX.
    if ((attributes.value() & platform::kAttributeReadOnly) != 0) {
        (void)files_.setAttributes(folder, platform::kAttributeNormal);
    }
    return true;
}

void Uninstaller::removeFile(const std::string& path) {
    status_(path);
    (void)files_.setAttributes(path, platform::kAttributeNormal);
    (void)files_.deleteFile(path);
}

}  // namespace quelvar::uninstall
