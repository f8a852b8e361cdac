/*
 * Checks the RTF writer in two ways: by its exact output, and by reading that output back.
 * writeRtf turns a sequence of RichChar values, each a character with its CharFormat, into an RTF
 * string, and readRtf must return the same sequence. The exact-output tests pin the header, the
 * font and colour tables, half-point sizes, escapes and code-page bytes. The round-trip tests go
 * through every listed code page and many fonts and colours. operator+ joins runs built by
 * charsOf, so one line can mix formats.
 */
#include "platform/rich_text/rtf_writer.h"

#include <gtest/gtest.h>

#include "platform/rich_text/code_page.h"
#include "platform/rich_text/rtf_reader.h"
#include "tests/unit/rich_text/rich_text_test_helpers.h"

namespace quelvar::platform {
namespace {

using testing::charsOf;
using testing::fontFormat;
using testing::kRunFormat;

// A bold 8.5-point format in charset 238, used wherever a letter must come from a font whose page
// differs from the default charset's.
const CharFormat kGlyphFormat = fontFormat("Arial", 8.5, 700, 238);

// Takes a by value, so the joined vector is built in that copy and returned, and both operands
// stay unchanged.
std::vector<RichChar> operator+(std::vector<RichChar> a, const std::vector<RichChar>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RtfWriterTest, WritesAComposedLineAsStandardRtf) {
    const auto line =
        charsOf("Ma", kRunFormat) + charsOf("ł", kGlyphFormat) + charsOf("o", kRunFormat);
    // Both fonts share a name but not a charset, so each gets its own font table entry, f0 and f1.
    // The sizes of both formats are written as \fs17, so switching runs writes only \f1 and \f0,
    // and ł goes out as its byte in the charset 238 page.
    EXPECT_EQ(writeRtf(line),
              R"({\rtf1\ansi\ansicpg1252\deff0)"
              R"({\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\fnil\fcharset238 Arial;}})"
              R"(\f0\fs17\b Ma\f1\'b3\f0 o})");
}

TEST(RtfWriterTest, WritesAnEmptyDocument) {
    // With no characters there are no fonts, so the font table is left out and only the header
    // remains.
    EXPECT_EQ(writeRtf({}), R"({\rtf1\ansi\ansicpg1252\deff0})");
}

TEST(RtfWriterTest, RoundsSizesUpToTheNextHalfPoint) {
    struct Case {
        double points;
        std::string word;
    };
    // Sizes are written in half points, rounded up and kept between 1 and 3276. For example, 8.25
    // is 16.5 half points and is written \fs17, and 10.1 is 20.2 and is written \fs21. 0 and -3
    // become \fs1, and 5000 would be 10000 but is written \fs3276.
    const Case cases[] = {{8.25, R"(\fs17)"}, {8, R"(\fs16)"},    {8.5, R"(\fs17)"},
                          {12, R"(\fs24)"},   {10.1, R"(\fs21)"}, {0.2, R"(\fs1)"},
                          {0, R"(\fs1)"},     {-3, R"(\fs1)"},    {5000, R"(\fs3276)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const std::string rtf = writeRtf(charsOf("a", fontFormat("Arial", c.points, 400, 0)));
        // The search includes the blank and the character after the size word, which pins it as
        // the last word before the text.
        EXPECT_NE(rtf.find(c.word + " a}"), std::string::npos) << rtf;
    }
}

TEST(RtfWriterTest, WritesCharactersAsReadersExpectThem) {
    struct Case {
        const char* what;
        std::string text;
        int charset;
        std::string written;
    };
    const Case cases[] = {
        {"backslash and braces are escaped", "a\\b{c}", 0, R"(a\\b\{c\})"},
        {"a letter in its font's page", "ł", 238, R"(\'b3)"},
        {"a Western letter in a Central European font", "ó", 238, R"(\'f3)"},
        {"the euro sign in 1252", "€", 0, R"(\'80)"},
        {"a letter its page lacks", "ś", 0, R"(\u347\'3f)"},
        {"a character past 32767", "！", 0, R"(\u-255\'3f)"},
        {"a character past U+FFFF as a surrogate pair", "\U0001F60A", 0,
         R"(\u-10179\'3f\u-8694\'3f)"},
        {"a charset without a page writes \\u", "é", 128, R"(\u233\'3f)"},
        {"a control character", "\x01", 0, R"(\'01)"},
        {"tab and paragraph", "a\tb\nc", 0, R"(\tab b\par c)"},
        {"a blank after a word", " x", 0, R"(\b  x)"},
        {"a digit after a word", "5", 0, R"(\b 5)"},
        {"a minus after a word", "-5", 0, R"(\b -5)"},
        {"a last line break gets the closing mark", "a\n", 0, R"(a\par\par})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Weight 700 makes every case start right after a \b control word, which the blank, digit
        // and minus cases depend on.
        const std::string rtf = writeRtf(charsOf(c.text, fontFormat("Arial", 12, 700, c.charset)));
        EXPECT_NE(rtf.find(c.written), std::string::npos) << rtf;
    }
}

TEST(RtfWriterTest, WritesAColourTableOnlyForColouredText) {
    // Text only in the automatic colour writes no colour table.
    EXPECT_EQ(writeRtf(charsOf("a", kRunFormat)).find("colortbl"), std::string::npos);

    // Colours keep red in the low byte and blue in the high byte, so 0x0000FF writes
    // \red255\green0\blue0 and 0xFF8000 writes \red0\green128\blue255.
    CharFormat red = kRunFormat;
    red.colour = 0x0000FF;
    CharFormat blue = kRunFormat;
    blue.colour = 0xFF8000;
    const std::string rtf = writeRtf(charsOf("a", red) + charsOf("b", kRunFormat) +
                                     charsOf("c", blue) + charsOf("d", red));
    // The table opens with an empty entry, so \cf0 is the automatic colour. Colours are numbered
    // in order of first use, and the second red run reuses \cf1.
    EXPECT_NE(rtf.find(R"({\colortbl ;\red255\green0\blue0;\red0\green128\blue255;})"),
              std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find(R"(\cf1 a\cf0 b\cf2 c\cf1 d)"), std::string::npos) << rtf;
}

TEST(RtfWriterTest, WritesOnlyTheFormattingThatChanges) {
    CharFormat italic = kRunFormat;
    italic.italic = true;
    CharFormat underlined = kRunFormat;
    underlined.underline = true;
    underlined.weight = 400;
    // kRunFormat is bold, so the underlined run, at weight 400, must turn bold off with \b0 as
    // well as italic with \i0. The font and size words appear only once because they never change.
    const std::string rtf =
        writeRtf(charsOf("a", kRunFormat) + charsOf("b", italic) + charsOf("c", underlined));
    EXPECT_NE(rtf.find(R"(\f0\fs17\b a\i b\b0\i0\ul c})"), std::string::npos) << rtf;
}

// Characters and formats survive writing and reading back.
void expectRoundTrip(const std::vector<RichChar>& chars) {
    const std::string rtf = writeRtf(chars);
    const std::vector<RichChar> back = readRtf(rtf);
    // Sizes are compared first so that a short result stops the test before indexing past its end.
    // The first differing character then stops it too, naming its index.
    ASSERT_EQ(back.size(), chars.size()) << rtf;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        ASSERT_EQ(back[i], chars[i]) << "character " << i << " of " << rtf;
    }
}

TEST(RtfWriterTest, ReadsBackWhatItWrote) {
    CharFormat coloured = kGlyphFormat;
    coloured.colour = 0x000000;  // black, not the automatic colour
    CharFormat styled = fontFormat("Times New Roman", 72, 400, 0);
    styled.italic = true;
    styled.underline = true;
    styled.colour = 0x123456;
    std::string printable;
    // Every printable ASCII character from space to tilde, including the backslash and braces that
    // the writer escapes.
    for (char c = 0x20; c < 0x7F; ++c) {
        printable += c;
    }
    struct Case {
        const char* what;
        std::vector<RichChar> chars;
    };
    // The cases mix characters the font's page holds, characters it lacks, charset 128 with no
    // page, surrogate pairs, and leading and trailing paragraphs. They also cover font names with
    // non-ASCII letters and with RTF's own special characters. Each must come back unchanged.
    const Case cases[] = {
        {"empty", {}},
        {"printable ASCII", charsOf(printable, fontFormat("Arial", 9, 400, 0))},
        {"Polish letters in their charset", charsOf("ĄĆĘŁŃÓŚŹŻąćęłńóśźż", kGlyphFormat)},
        {"Polish letters in a Western font", charsOf("Zażółć gęślą jaźń", kGlyphFormat)},
        {"a charset without a page", charsOf("żółw €", fontFormat("MS Gothic", 11, 400, 128))},
        {"control characters", charsOf("\x01\x1f\x7f\r", kGlyphFormat)},
        {"characters past U+FFFF and CJK", charsOf("\U0001F60A 漢字", kGlyphFormat)},
        {"paragraphs and tabs", charsOf("\n\na\tb\n\nc\n\n", kGlyphFormat)},
        {"a lone paragraph", charsOf("\n", kGlyphFormat)},
        {"formats", charsOf("ab", coloured) + charsOf("cd", styled) + charsOf("e", kGlyphFormat)},
        {"a non-ASCII font name", charsOf("x", fontFormat("Zażółć", 10, 700, 238))},
        {"a font name with RTF's own characters",
         charsOf("x", fontFormat("A{b}\\c;d", 10, 700, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRoundTrip(c.chars);
    }
}

TEST(RtfWriterTest, ReadsBackEveryCharacterOfEveryCodePage) {
    // Each listed charset must have a page, since the result of forCharset is dereferenced without
    // a check.
    for (const int charset : {0, 161, 162, 163, 177, 178, 186, 204, 222, 238}) {
        SCOPED_TRACE(charset);
        const CodePage& page = *CodePage::forCharset(charset);
        std::vector<RichChar> chars;
        for (int byte = 0x80; byte < 0x100; ++byte) {
            const char32_t ch = page.decode(static_cast<unsigned char>(byte));
            // 0xFFFD marks a byte the page leaves undefined, so there is no character to write for
            // it.
            if (ch != 0xFFFD) {
                chars.push_back(RichChar{ch, fontFormat("Arial", 10, 400, charset)});
                chars.push_back(RichChar{ch, fontFormat("Arial", 10, 400, 0)});
            }
        }
        expectRoundTrip(chars);
    }
}

TEST(RtfWriterTest, ReadsBackManyFontsAndColours) {
    std::vector<RichChar> chars;
    for (int i = 0; i < 300; ++i) {
        CharFormat format =
            fontFormat("Font " + std::to_string(i % 40), 8 + i % 7, 400, i % 2 ? 238 : 0);
        // The step 0x010203 moves all three colour bytes, so i = 2 gives 0x020406. The modulus
        // keeps the value within 24 bits.
        format.colour = static_cast<std::uint32_t>(i * 0x010203 % 0x1000000);
        chars.push_back(RichChar{static_cast<char32_t>(U'a' + i % 26), format});
    }
    expectRoundTrip(chars);
}

}  // namespace
}  // namespace quelvar::platform
