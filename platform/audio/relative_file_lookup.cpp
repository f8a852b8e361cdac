/*
 * Finds a file on this host for a relative Windows file name, starting at a given folder. The name
 * is split at both kinds of slash. Each part is used as written when it exists, and otherwise as
 * the entry of the current folder that differs only in letter case. Absolute names, names with a
 * drive and empty names give nothing, and so does a result that is not a regular file.
 */
#include "platform/audio/relative_file_lookup.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace quelvar::platform {
namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // Only ASCII letters are folded; any other byte must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::vector<std::string_view> namesOf(std::string_view windowsName) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    // Running while start <= size also examines the last piece after a trailing slash. For
    // example, a\.\b//c gives a, b and c, and an empty name gives no parts.
    while (start <= windowsName.size()) {
        const std::size_t end = windowsName.find_first_of("\\/", start);
        const std::size_t stop = end == std::string_view::npos ? windowsName.size() : end;
        const std::string_view name = windowsName.substr(start, stop - start);
        if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = stop + 1;
    }
    return names;
}

// The entry of folder whose name differs from name only in letter case; the
// first in sorted order when there are several.
std::optional<std::string> caseVariantIn(const std::filesystem::path& folder,
                                         std::string_view name) {
    std::error_code error;
    std::optional<std::string> found;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        // When several entries match, the smallest in byte order wins, so the choice does not
        // depend on listing order.
        if (equalIgnoringCase(entry, name) && (!found || entry < *found)) {
            found = entry;
        }
    }
    return found;
}

}  // namespace

std::optional<std::filesystem::path> lookUpRelativeFile(std::string_view windowsName,
                                                        const std::filesystem::path& folder) {
    const bool absolute = !windowsName.empty() && (windowsName[0] == '\\' || windowsName[0] == '/');
    // A colon anywhere in the name counts as a drive.
    const bool hasDrive = windowsName.find(':') != std::string_view::npos;
    const std::vector<std::string_view> names = namesOf(windowsName);
    if (absolute || hasDrive || names.empty()) {
        return std::nullopt;
    }
    std::filesystem::path path = folder;
    for (std::string_view name : names) {
        std::error_code error;
        // .. is passed through unchecked. An error from exists counts as not existing and falls
        // back to the folder listing.
        if (name == ".." || std::filesystem::exists(path / name, error)) {
            path /= name;
            continue;
        }
        const std::optional<std::string> variant = caseVariantIn(path, name);
        if (!variant) {
            return std::nullopt;
        }
        path /= *variant;
    }
    std::error_code error;
    // A folder, a missing file or an error all give nothing.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    return path;
}

}  // namespace quelvar::platform
