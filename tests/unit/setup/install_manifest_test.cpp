/*
 * Pins the installation manifest. InstallManifest returns 150 entries in step order, each copying
 * a file from the media's \Files or \Support folder to the install or system folder under the same
 * name. The tests check counts per step, uniqueness, sampled positions, the files left out, where
 * each file goes, and how sourcePath joins a media root with an entry's source.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "setup/install_layout.h"

namespace quelvar::setup {
namespace {

// rfind gives npos when there is no backslash, and npos + 1 wraps to 0, so the whole path is
// returned.
std::string fileName(std::string_view path) {
    return std::string(path.substr(path.rfind('\\') + 1));
}

TEST(InstallManifestTest, HasOneHundredAndFiftyEntriesOverTheSteps) {
    const std::vector<ManifestEntry>& manifest = InstallManifest();
    ASSERT_EQ(manifest.size(), 150u);

    // Steps must not decrease. Steps 1 and 2 carry the 2 and 3 system-folder files, step 3 has
    // none, and steps 4 to 148 have one each: 2 + 3 + 145 = 150 entries over 147 steps.
    std::map<int, int> perStep;
    int previous = 0;
    for (const ManifestEntry& entry : manifest) {
        EXPECT_GE(entry.step, previous) << entry.source;
        previous = entry.step;
        ++perStep[entry.step];
    }
    EXPECT_EQ(perStep[1], 2);
    EXPECT_EQ(perStep[2], 3);
    // count is used instead of [] so these checks do not add empty steps to the map before its
    // size is compared.
    EXPECT_EQ(perStep.count(3), 0u);
    EXPECT_EQ(perStep.count(kLastStep), 0u);
    for (int step = 4; step <= 148; ++step) {
        EXPECT_EQ(perStep[step], 1) << "step " << step;
    }
    EXPECT_EQ(perStep.size(), 147u);
}

TEST(InstallManifestTest, KeepsEachFileNameLetterCaseIncludedAndListsNothingTwice) {
    std::set<std::string> sources;
    std::set<std::string> destinations;
    for (const ManifestEntry& entry : InstallManifest()) {
        EXPECT_EQ(fileName(entry.destination), fileName(entry.source)) << entry.source;
        EXPECT_TRUE(entry.source.starts_with("\\Files\\") ||
                    entry.source.starts_with("\\Support\\"))
            << entry.source;
        // insert reports false for a repeated value, so any duplicate source or destination fails.
        EXPECT_TRUE(sources.insert(entry.source).second) << entry.source;
        EXPECT_TRUE(destinations.insert(entry.destination).second) << entry.destination;
    }
}

TEST(InstallManifestTest, ListsTheFilesInTheTabledOrder) {
    const struct {
        std::size_t index;
        ManifestEntry entry;
    } cases[] = {
        {0, {1, "\\Support\\RICHTX32.DEP", "C:\\WINDOWS\\SYSTEM32\\RICHTX32.DEP"}},
        {1, {1, "\\Support\\RICHTX32.OCX", "C:\\WINDOWS\\SYSTEM32\\RICHTX32.OCX"}},
        {2, {2, "\\Support\\MCI32.DEP", "C:\\WINDOWS\\SYSTEM32\\MCI32.DEP"}},
        {3, {2, "\\Support\\MCI32.OCX", "C:\\WINDOWS\\SYSTEM32\\MCI32.OCX"}},
        {4, {2, "\\Support\\MCI32.oca", "C:\\WINDOWS\\SYSTEM32\\MCI32.oca"}},
        {5, {4, "\\Files\\1.rtf", "C:\\Program Files\\Quelvar\\1.rtf"}},
        {13, {12, "\\Files\\9.rtf", "C:\\Program Files\\Quelvar\\9.rtf"}},
        {14, {13, "\\Files\\11.rtf", "C:\\Program Files\\Quelvar\\11.rtf"}},
        {22, {21, "\\Files\\99.rtf", "C:\\Program Files\\Quelvar\\99.rtf"}},
        {23, {22, "\\Files\\Quelvar.exe", "C:\\Program Files\\Quelvar\\Quelvar.exe"}},
        {24, {23, "\\Files\\WE1.wav", "C:\\Program Files\\Quelvar\\WE1.wav"}},
        {29, {28, "\\Files\\WE1_6.wav", "C:\\Program Files\\Quelvar\\WE1_6.wav"}},
        {58, {57, "\\Files\\WE8.wav", "C:\\Program Files\\Quelvar\\WE8.wav"}},
        {86, {85, "\\Files\\WE12_6.wav", "C:\\Program Files\\Quelvar\\WE12_6.wav"}},
        {87, {86, "\\Files\\WP1.wav", "C:\\Program Files\\Quelvar\\WP1.wav"}},
        {111, {110, "\\Files\\WP5_4.wav", "C:\\Program Files\\Quelvar\\WP5_4.wav"}},
        {147, {146, "\\Files\\WP12_4.wav", "C:\\Program Files\\Quelvar\\WP12_4.wav"}},
        {149, {148, "\\Files\\WP12_6.wav", "C:\\Program Files\\Quelvar\\WP12_6.wav"}},
    };
    // From index 5 on, each entry's step is its index minus one, because step 3 is empty. 10.rtf
    // is left out, so 11.rtf follows 9.rtf at index 14.
    for (const auto& c : cases) {
        EXPECT_EQ(InstallManifest().at(c.index), c.entry) << "entry " << c.index;
    }
}

TEST(InstallManifestTest, LeavesOutTheRecordingsThatAreNotInstalled) {
    for (const ManifestEntry& entry : InstallManifest()) {
        EXPECT_NE(fileName(entry.source), "WE5_5.wav");
        EXPECT_NE(fileName(entry.source), "WP5_5.wav");
        // No file with a _1 suffix is installed, and neither are the two named _5_5 recordings.
        EXPECT_EQ(entry.source.find("_1."), std::string::npos) << entry.source;
        EXPECT_EQ(entry.source.find("10.rtf"), std::string::npos) << entry.source;
    }
}

TEST(InstallManifestTest, PutsOneHundredAndFortyFiveFilesIntoTheInstallFolder) {
    int installed = 0;
    for (const ManifestEntry& entry : InstallManifest()) {
        // Each entry goes either to the install folder or to the system folder under its own name.
        // 145 go to the install folder, which leaves the 5 system-folder files.
        if (entry.destination == std::string(kInstallFolder) + "\\" + fileName(entry.source)) {
            ++installed;
        } else {
            EXPECT_EQ(entry.destination,
                      std::string(kSystemFolder) + "\\" + fileName(entry.source));
        }
    }
    EXPECT_EQ(installed, 145);
}

TEST(SourcePathTest, NamesTheFileOnTheMediaAlsoFromADrivesRoot) {
    const ManifestEntry& glyph = InstallManifest().at(5);
    EXPECT_EQ(sourcePath("Z:\\media\\quelvar", glyph), "Z:\\media\\quelvar\\Files\\1.rtf");
    // A drive root already ends in a backslash, and the joined path must not double it.
    EXPECT_EQ(sourcePath("Z:\\", glyph), "Z:\\Files\\1.rtf");
    EXPECT_EQ(sourcePath("Z:\\", InstallManifest().at(4)), "Z:\\Support\\MCI32.oca");
}

}  // namespace
}  // namespace quelvar::setup
