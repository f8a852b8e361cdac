#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/programs/programs.h"

namespace quelvar::setup {

// Where the system's files come from and where they go.
inline constexpr std::string_view kInstallFolder = "C:\\Program Files\\Quelvar";
using platform::kSystemFolder;
inline constexpr std::string_view kShortcutName = "Quelvar";
inline constexpr std::string_view kShortcutExtension = ".lnk";
inline constexpr std::string_view kShortcutTarget = "C:\\Program Files\\Quelvar\\Quelvar.EXE";

// The media: two folders beside the setup program.
inline constexpr std::string_view kFilesFolder = "Files";
inline constexpr std::string_view kSupportFolder = "Support";

// The program in Support that the quick setup starts first.
inline constexpr std::string_view kRuntimeSupportInstaller = "QvRuntime.exe";

// The control libraries that the quick setup registers once copied.
inline constexpr std::string_view kRichTextBoxLibrary = "RICHTX32.OCX";
inline constexpr std::string_view kMultimediaLibrary = "MCI32.OCX";

// The quick setup counts this many steps; the last one copies nothing.
inline constexpr int kLastStep = 149;

struct ManifestEntry {
    int step;
    std::string source;       // under the setup folder, starting with a backslash
    std::string destination;  // absolute

    bool operator==(const ManifestEntry&) const = default;
};

// The 150 files that the quick setup copies, in the order it copies them.
const std::vector<ManifestEntry>& InstallManifest();

// Where an entry's source lies on the media, for a setup folder that may be
// a drive's root ("Z:\").
std::string sourcePath(std::string_view setupFolder, const ManifestEntry& entry);

}  // namespace quelvar::setup
