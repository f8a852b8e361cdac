#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvar::platform {

// Where the Windows drives lie on this host. Drive C: is the folder driveC;
// drive Z: is the host root. Both are absolute host paths. The working folder
// is empty when it is unknown, as when it has been deleted.
struct PathRoots {
    std::string driveC;
    std::string workingFolder;
};

// A host folder that stands for a drive's root, and the names below it.
struct HostLocation {
    std::string root;
    std::vector<std::string> components;

    std::string path() const;
    bool operator==(const HostLocation&) const = default;
};

// The absolute form of a Windows path, as "X:\a\b" ("X:\" for a drive's
// root): '/' and '\' both separate, repeated separators count once, "." and
// ".." are resolved without climbing above the drive's root, and a path
// without a drive, or with a drive but no root, is taken relative to the
// working folder. No value for what names no drive: UNC and device paths, the
// empty path, and a path that needs the working folder while it is unknown.
std::optional<std::string> fullWindowsPath(std::string_view path, const PathRoots& roots);

// True when two Windows paths name the same place as Windows sees it: equal
// but for letter case once both are in their absolute form. A path that has
// no absolute form names no place and equals nothing.
bool sameWindowsPath(std::string_view a, std::string_view b, const PathRoots& roots);

// Where a Windows path lies on the host, spelled as given. No value for a
// drive other than C: and Z:.
std::optional<HostLocation> hostLocationFor(std::string_view path, const PathRoots& roots);

// The Windows path of a host path (a relative one is taken from the working
// folder): inside driveC it is on C:, anywhere else on Z:. While the working
// folder is unknown, a relative host path stays relative, so that it names
// no place.
std::string windowsPathFor(std::string_view hostPath, const PathRoots& roots);

// folder + "\" + name with exactly one backslash between them, also when the
// folder is a drive's root ("Z:\") or the name starts with a backslash.
std::string joinWindowsPath(std::string_view folder, std::string_view name);

// The host path of a location with each name matched to what is on disk: a
// name that does not exist as spelled takes the spelling of an entry that
// differs from it only in letter case. Names below the first that matches
// nothing stay as given.
std::string matchCase(const HostLocation& location);

}  // namespace quelvar::platform
