/*
 * Translates between Windows paths and host paths: C: maps to the driveC folder, Z: to the host
 * root "/", and relative Windows paths resolve against the working folder. fullWindowsPath turns
 * any Windows path into an upper-case drive letter, a backslash and names with "." and ".."
 * resolved. hostLocationFor splits that result into a host root and components, and matchCase
 * fixes their letter case against what is on disk. windowsPathFor goes the other way, giving a C:
 * path under driveC and a Z: path otherwise.
 */
#include "platform/files/path_mapping.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace quelvar::platform {

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// A letter followed by a colon counts as a drive even with nothing after it, as in "C:".
bool hasDriveLetter(std::string_view path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
           path[1] == ':';
}

// Adds the names of a path to a list, resolving "." and ".." as it goes.
void appendNames(std::vector<std::string>& names, std::string_view path, bool (*separator)(char)) {
    // The loop runs until start passes the end, so the name after the last separator is taken.
    // Empty names from doubled separators are skipped, and ".." at the top is dropped: "..\..\b"
    // appends just "b".
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !separator(path[end])) {
            ++end;
        }
        const std::string_view name = path.substr(start, end - start);
        if (name == "..") {
            if (!names.empty()) {
                names.pop_back();
            }
        } else if (!name.empty() && name != ".") {
            names.emplace_back(name);
        }
        start = end + 1;
    }
}

bool isSlash(char c) {
    return c == '/';
}

std::vector<std::string> hostNames(std::string_view absolutePath) {
    std::vector<std::string> names;
    appendNames(names, absolutePath, isSlash);
    return names;
}

// The names {"a","b"} with drive 'C' give "C:\a\b", and no names give "C:\".
std::string composeWindowsPath(char drive, const std::vector<std::string>& names) {
    std::string path{drive, ':', '\\'};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            path += '\\';
        }
        path += names[i];
    }
    return path;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The lengths must match. Each byte is compared through std::tolower.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string appendHostName(const std::string& folder, std::string_view name) {
    std::string path = folder;
    // A slash is added unless the folder already ends in one, so a root of "/" plus "x" gives
    // "/x".
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

bool entryExists(const std::string& path) {
    struct stat status;
    // lstat does not follow symbolic links, so a link counts as existing even when its target is
    // gone.
    return ::lstat(path.c_str(), &status) == 0;
}

// The first name in the folder, in byte order, that equals name but for
// letter case.
std::optional<std::string> caseVariant(const std::string& folder, std::string_view name) {
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
    // A folder that cannot be opened gives no variant, the same as a folder with no match.
    if (!directory) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view candidate = entry->d_name;
        // Among several case variants the smallest in byte order wins, so the choice does not
        // depend on readdir's order.
        if (equalsIgnoringCase(candidate, name) && (!best || candidate < *best)) {
            best = std::string(candidate);
        }
    }
    return best;
}

}  // namespace

std::string HostLocation::path() const {
    std::string result = root;
    for (const std::string& name : components) {
        result = appendHostName(result, name);
    }
    return result;
}

std::optional<std::string> fullWindowsPath(std::string_view path, const PathRoots& roots) {
    // Paths that start with two separators are not mapped and give no value.
    if (path.empty() || (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]))) {
        return std::nullopt;
    }
    const bool hasDrive = hasDriveLetter(path);
    const std::string_view rest = hasDrive ? path.substr(2) : path;
    const bool rooted = !rest.empty() && isSeparator(rest[0]);
    char drive =
        hasDrive ? static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))) : 0;
    std::vector<std::string> names;
    // "x" takes the working drive and folder, and "\x" takes only the working drive. "D:x" takes
    // the working folder only when that folder is on D:, and the root of D: otherwise.
    if (!hasDrive || !rooted) {
        // The working folder gives the drive, the folder, or both.
        if (roots.workingFolder.empty()) {
            // Any path that needs the working folder has no full form while that folder is
            // unknown.
            return std::nullopt;
        }
        const std::string working = windowsPathFor(roots.workingFolder, roots);
        if (!hasDrive) {
            drive = working[0];
        }
        // With the working folder on Z:, "C:foo" resolves to "C:\foo".
        if (!rooted && drive == working[0]) {
            appendNames(names, std::string_view(working).substr(3), isSeparator);
        }
    }
    appendNames(names, rest, isSeparator);
    return composeWindowsPath(drive, names);
}

bool sameWindowsPath(std::string_view a, std::string_view b, const PathRoots& roots) {
    const std::optional<std::string> fullA = fullWindowsPath(a, roots);
    const std::optional<std::string> fullB = fullWindowsPath(b, roots);
    return fullA && fullB && equalsIgnoringCase(*fullA, *fullB);
}

std::optional<HostLocation> hostLocationFor(std::string_view path, const PathRoots& roots) {
    const std::optional<std::string> full = fullWindowsPath(path, roots);
    if (!full) {
        return std::nullopt;
    }
    HostLocation location;
    // Only C: and Z: have host roots, so paths on other drives have no location.
    if ((*full)[0] == 'C') {
        location.root = roots.driveC;
    } else if ((*full)[0] == 'Z') {
        location.root = "/";
    } else {
        return std::nullopt;
    }
    // substr(3) skips the "X:\" prefix that fullWindowsPath always produces.
    appendNames(location.components, std::string_view(*full).substr(3), isSeparator);
    return location;
}

std::string windowsPathFor(std::string_view hostPath, const PathRoots& roots) {
    std::vector<std::string> names;
    if (hostPath.empty() || hostPath[0] != '/') {
        if (roots.workingFolder.empty()) {
            // Marked relative, so that a name such as "C:" cannot pass for a drive.
            std::string relative = ".\\" + std::string(hostPath);
            std::replace(relative.begin(), relative.end(), '/', '\\');
            return relative;
        }
        names = hostNames(roots.workingFolder);
    }
    appendNames(names, hostPath, isSlash);

    const std::vector<std::string> drive = hostNames(roots.driveC);
    // A path under driveC is compared name by name, with exact case. driveC itself gives "C:\".
    if (names.size() >= drive.size() && std::equal(drive.begin(), drive.end(), names.begin())) {
        names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(drive.size()));
        return composeWindowsPath('C', names);
    }
    return composeWindowsPath('Z', names);
}

std::string joinWindowsPath(std::string_view folder, std::string_view name) {
    const bool folderEnds = !folder.empty() && isSeparator(folder.back());
    const bool nameStarts = !name.empty() && isSeparator(name.front());
    std::string path(folder);
    // "C:\" joined with "\a" gives "C:\a", and "C:" with "a" gives "C:\a". An empty folder leaves
    // the name as given.
    if (folderEnds && nameStarts) {
        name.remove_prefix(1);
    } else if (!folderEnds && !nameStarts && !folder.empty()) {
        path += '\\';
    }
    path += name;
    return path;
}

std::string matchCase(const HostLocation& location) {
    // Most paths exist as spelled, or all but their last name does: look
    // for the longest part that exists before reading any folder.
    const std::vector<std::string>& names = location.components;
    std::size_t existing = names.size();
    std::string path = location.path();
    // Drops names from the end until the rest exists. When existing reaches 0, only the root is
    // left.
    while (existing > 0 && !entryExists(path)) {
        --existing;
        path = HostLocation{location.root, {names.begin(), names.begin() + existing}}.path();
    }
    for (std::size_t i = existing; i < names.size(); ++i) {
        std::string exact = appendHostName(path, names[i]);
        // A name at i == existing is already known to be missing as spelled, so its lstat is
        // skipped. Past that point an exact spelling can exist only under a folder whose case was
        // corrected.
        if (i > existing && entryExists(exact)) {
            path = std::move(exact);
            continue;
        }
        const std::optional<std::string> variant = caseVariant(path, names[i]);
        // Once a name matches in no letter case, the rest is appended as given, since nothing can
        // exist below a missing entry.
        if (!variant) {
            for (; i < names.size(); ++i) {
                path = appendHostName(path, names[i]);
            }
            break;
        }
        path = appendHostName(path, *variant);
    }
    return path;
}

}  // namespace quelvar::platform
