/*
 * Tests lookUpRelativeFile, which resolves a relative name, written with either slash and in any
 * letter case, to an existing regular file under a folder. The fixture creates one file at the
 * top, one in a subfolder and a folder named like a wave file, all in a per-process temp folder.
 * The cases cover names that must resolve and names that must be refused, and the second test
 * covers which spelling wins when several case variants exist.
 */
#include "platform/audio/relative_file_lookup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace quelvar::platform {
namespace {

class RelativeFileLookupTest : public ::testing::Test {
  protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("relative-file-lookup-" + std::to_string(::getpid()));

    void SetUp() override {
        std::filesystem::create_directories(folder / "Sounds");
        std::ofstream(folder / "WE1.wav") << "x";
        std::ofstream(folder / "Sounds" / "WP1_2.wav") << "x";
        std::filesystem::create_directory(folder / "WE2.wav");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
};

TEST_F(RelativeFileLookupTest, FindsANameAsSpelledOrDifferingOnlyInCase) {
    struct Case {
        const char* name;
        // An empty string here means the lookup must return nothing.
        const char* found;  // relative to the folder; empty: nothing
    };
    // Backslashes work as separators and case is matched on each part. A leading "." is dropped,
    // but ".." is kept as written. Rooted names, drive-relative names and full drive paths are
    // refused.
    const Case cases[] = {
        {"WE1.wav", "WE1.wav"},
        {"we1.WAV", "WE1.wav"},
        {"sounds\\wp1_2.wav", "Sounds/WP1_2.wav"},
        {"Sounds/WP1_2.wav", "Sounds/WP1_2.wav"},
        {".\\WE1.wav", "WE1.wav"},
        {"Sounds\\..\\we1.wav", "Sounds/../WE1.wav"},
        {"WE5_5.wav", ""},
        {"WE2.wav", ""},  // a folder is not a file
        {"", ""},
        {"\\WE1.wav", ""},
        {"C:WE1.wav", ""},
        {"C:\\Program Files\\Quelvar\\WE1.wav", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::filesystem::path> found = lookUpRelativeFile(c.name, folder);
        if (*c.found == '\0') {
            // The message is only built when the check fails, that is when found holds a path.
            EXPECT_FALSE(found) << *found;
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(*found, folder / c.found);
        }
    }
}

TEST_F(RelativeFileLookupTest, PrefersTheExactSpellingThenTheFirstVariant) {
    std::ofstream(folder / "we1.wav") << "y";
    std::ofstream(folder / "We1.Wav") << "z";
    EXPECT_EQ(lookUpRelativeFile("we1.wav", folder), folder / "we1.wav");
    // Of the three case variants on disk, an exact spelling is returned when it exists. Otherwise
    // WE1.wav is the one expected.
    EXPECT_EQ(lookUpRelativeFile("WE1.WAV", folder), folder / "WE1.wav");
}

}  // namespace
}  // namespace quelvar::platform
