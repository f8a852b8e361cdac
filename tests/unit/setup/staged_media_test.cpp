// The setup media the build staged: exactly the files the quick setup copies,
// each where it looks for it, and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "setup/install_layout.h"

namespace quelvar::setup {
namespace {

namespace fs = std::filesystem;

// A manifest source ("\Files\1.rtf") as a path under the media folder.
std::string relativeHostPath(std::string source) {
    std::replace(source.begin(), source.end(), '\\', '/');
    return source.substr(1);
}

std::set<std::string> filesUnder(const fs::path& top) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        if (!entry.is_directory()) {
            found.insert(fs::relative(entry.path(), top).string());
        }
    }
    return found;
}

TEST(StagedMediaTest, HoldsWhatTheQuickSetupCopiesAndStarts) {
    const fs::path media = QUELVAR_MEDIA_DIR;
    std::set<std::string> expected = {
        "setup", "uninstall",
        std::string(kSupportFolder) + "/" + std::string(kRuntimeSupportInstaller)};
    for (const ManifestEntry& entry : InstallManifest()) {
        expected.insert(relativeHostPath(entry.source));
    }
    EXPECT_EQ(filesUnder(media), expected);
    for (const std::string& file : expected) {
        EXPECT_TRUE(fs::is_regular_file(media / file)) << file;
    }
}

}  // namespace
}  // namespace quelvar::setup
