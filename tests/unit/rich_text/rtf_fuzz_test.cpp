// Feeds the reader damaged documents: it may refuse them, but only ever with
// RichTextError, and whatever it accepts it can write and read back alike.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "platform/rich_text/rtf_reader.h"
#include "platform/rich_text/rtf_writer.h"
#include "tests/unit/rich_text/rich_text_test_helpers.h"

namespace quelvar::platform {
namespace {

using testing::charsOf;
using testing::fontFormat;

std::string sample(const char* name) {
    std::ifstream file(std::filesystem::path(QUELVAR_RICH_TEXT_SAMPLES) / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A line as the composer builds it: runs in Arial (Western) and letters in
// Arial (Central European), two fonts, and a colour.
std::string composedLine() {
    const CharFormat run = fontFormat("Arial", 8.25, 700, 0);
    CharFormat letter = fontFormat("Arial", 8.5, 700, 238);
    letter.colour = 0x0000FF;
    std::vector<RichChar> line;
    for (const auto& [text, format] :
         std::initializer_list<std::pair<const char*, CharFormat>>{{"M", run},
                                                                   {"ó", letter},
                                                                   {"j zegarek ", run},
                                                                   {"ś", letter},
                                                                   {"piesz", run},
                                                                   {"y si", run},
                                                                   {"ę", letter},
                                                                   {" {\\}", run}}) {
        const auto chars = charsOf(text, format);
        line.insert(line.end(), chars.begin(), chars.end());
    }
    return writeRtf(line);
}

// Reads one input; true when it was accepted.
bool readSafely(const std::string& input) {
    std::vector<RichChar> chars;
    try {
        chars = readRtf(input);
    } catch (const RichTextError&) {
        return false;
    } catch (const std::exception& error) {
        ADD_FAILURE() << "threw " << error.what() << " for " << ::testing::PrintToString(input);
        return false;
    }
    EXPECT_LE(chars.size(), input.size()) << ::testing::PrintToString(input);
    const std::string written = writeRtf(chars);
    try {
        EXPECT_EQ(readRtf(written), chars) << ::testing::PrintToString(input);
    } catch (const RichTextError& error) {
        ADD_FAILURE() << "cannot read back " << written << ": " << error.what();
    }
    return true;
}

class RtfFuzzTest : public ::testing::TestWithParam<const char*> {
  protected:
    std::string input() const {
        return std::string_view(GetParam()) == "composed line" ? composedLine()
                                                               : sample(GetParam());
    }
};

TEST_P(RtfFuzzTest, EveryTruncationIsReadOrRefusedCleanly) {
    const std::string whole = input();
    ASSERT_TRUE(readSafely(whole));
    for (std::size_t length = 0; length < whole.size(); ++length) {
        readSafely(whole.substr(0, length));
        if (HasFailure()) {
            FAIL() << "at length " << length;
        }
    }
}

TEST_P(RtfFuzzTest, FlippedBytesAreReadOrRefusedCleanly) {
    const std::string whole = input();
    // Bytes that mean something to RTF are the likeliest to find a fault.
    const std::string_view telling = "{}\\'*;-0123456789 abcfinlprsu\r\n";
    std::minstd_rand random(20240312);
    int accepted = 0;
    for (int round = 0; round < 4000 && !HasFailure(); ++round) {
        std::string damaged = whole;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i) {
            const std::size_t at = random() % damaged.size();
            damaged[at] = random() % 2 ? telling[random() % telling.size()]
                                       : static_cast<char>(random() % 256);
        }
        accepted += readSafely(damaged) ? 1 : 0;
    }
    // Most single-byte damage still leaves a readable document; were nearly
    // all refused, the flips would test the refusals alone.
    EXPECT_GT(accepted, 400);
}

INSTANTIATE_TEST_SUITE_P(Documents, RtfFuzzTest,
                         ::testing::Values("composed line", "wordpad_glyph.rtf",
                                           "word_document.rtf", "libreoffice_document.rtf"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace quelvar::platform
