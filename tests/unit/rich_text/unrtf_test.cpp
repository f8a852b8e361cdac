// Another program's reader, unrtf, must find the same text in what we write.
#include <gtest/gtest.h>

#include "platform/rich_text/rtf_writer.h"
#include "tests/unit/rich_text/rich_text_test_helpers.h"
#include "tests/unit/rich_text/unrtf_reading.h"

namespace quelvar::platform {
namespace {

using testing::charsOf;
using testing::fontFormat;
using testing::haveUnrtf;
using testing::TempFolder;

// Writes the characters to line.rtf in a temporary folder and returns unrtf's body text for it.
// The folder lives until that text has been read.
std::string unrtfText(const std::vector<RichChar>& chars) {
    TempFolder folder;
    const auto file = folder.write("line.rtf", writeRtf(chars));
    return testing::unrtfText(file.string());
}

std::vector<RichChar> operator+(std::vector<RichChar> a, const std::vector<RichChar>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(UnrtfTest, ReadsAComposedLineToTheSameText) {
    if (!haveUnrtf()) {
        GTEST_SKIP() << "unrtf is not installed (Debian package unrtf)";
    }
    const CharFormat run = fontFormat("Arial", 8.25, 700, 0);
    const CharFormat letter = fontFormat("Arial", 8.5, 700, 238);
    // Runs in charset 0 alternate with letters in charset 238 inside words, so unrtf must switch
    // code pages mid-word to give back the sentence.
    const auto line = charsOf("M", run) + charsOf("ó", letter) + charsOf("j zegarek ", run) +
                      charsOf("ś", letter) + charsOf("piesz", run) + charsOf("y si", run) +
                      charsOf("ę", letter);
    EXPECT_EQ(unrtfText(line), "Mój zegarek śpieszy się");
}

TEST(UnrtfTest, ReadsEveryGlyphLetterAndUnicodeFallbacks) {
    if (!haveUnrtf()) {
        GTEST_SKIP() << "unrtf is not installed (Debian package unrtf)";
    }
    const auto chars = charsOf("ĄĆĘŁŃÓŚŹŻąćęłńóśźż", fontFormat("Arial", 8.5, 700, 238)) +
                       charsOf(" żółw € „cytat” – ", fontFormat("Arial", 8.25, 700, 0));
    EXPECT_EQ(unrtfText(chars), "ĄĆĘŁŃÓŚŹŻąćęłńóśźż żółw € „cytat” – ");
}

}  // namespace
}  // namespace quelvar::platform
