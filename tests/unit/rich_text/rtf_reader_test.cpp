#include "platform/rich_text/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/unit/rich_text/rich_text_test_helpers.h"

namespace quelvar::platform {
namespace {

using testing::textOf;

// Every test reads through here, so "Fallback" appears wherever the reader has no font name of its
// own; expected formats compare against that name.
std::vector<RichChar> read(std::string_view rtf) {
    return readRtf(rtf, "Fallback");
}

// Builds long inputs such as font names past the 31-character cut; a count of zero or less gives
// an empty string.
std::string repeated(std::string_view text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += text;
    }
    return out;
}

// One decoding case: a label for the trace, the RTF input, and the expected text in UTF-8 as
// textOf produces it.
struct TextCase {
    const char* what;
    std::string rtf;
    std::string text;
};

TEST(RtfReaderTest, DecodesTextAsWordProcessorsWriteIt) {
    const TextCase cases[] = {
        {"plain letters", R"({\rtf1 Hello})", "Hello"},
        {"escaped backslash and braces", R"({\rtf1 a\\b\{c\}})", "a\\b{c}"},
        {"hex in a charset 238 font",
         R"({\rtf1\ansi{\fonttbl{\f0\fcharset238 Arial;}}\f0 \'b3\'9c})", "łś"},
        {"hex through \\ansicpg when the font names no charset",
         R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0 Arial;}}\f0\'b3})", "ł"},
        {"hex through 1252 when nothing names a page", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\'b3})",
         "³"},
        {"hex through \\ansicpg for a charset without a table",
         R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\fcharset128 MS Gothic;}}\'b3})", "ł"},
        {"\\cpg of a font overrides its charset",
         R"({\rtf1{\fonttbl{\f0\fcharset0\cpg1251 X;}}\'e0})", "а"},
        {"Cyrillic charset 204", R"({\rtf1{\fonttbl{\f0\fcharset204 X;}}\'e0})", "а"},
        {"Greek charset 161", R"({\rtf1{\fonttbl{\f0\fcharset161 X;}}\'e1})", "α"},
        {"Turkish charset 162", R"({\rtf1{\fonttbl{\f0\fcharset162 X;}}\'fd})", "ı"},
        {"Baltic charset 186", R"({\rtf1{\fonttbl{\f0\fcharset186 X;}}\'e0})", "ą"},
        {"hex of an ASCII byte", R"({\rtf1 \'41})", "A"},
        {"byte the page leaves undefined", R"({\rtf1 \'81})", "\uFFFD"},
        {"raw byte above 0x7F", "{\\rtf1\\ansicpg1250 \xb3}", "ł"},
        {"\\u with a hex fallback", R"({\rtf1 \u322\'b3})", "ł"},
        {"\\u with a ? fallback", R"({\rtf1 \u322?x})", "łx"},
        {"negative \\u", R"({\rtf1 \u-255?})", "\uFF01"},
        {"\\uc2 skips two fallback characters", R"({\rtf1\uc2\u322\'b3\'b3x})", "łx"},
        {"\\uc0 skips none", R"({\rtf1\uc0\u322 x})", "łx"},
        {"\\uc is scoped to its group", R"({\rtf1{\uc2\u322??}\u322?x})", "łłx"},
        {"a brace ends the fallback", R"({\rtf1\uc3\u322?{x}})", "łx"},
        {"a control word counts as one fallback character", R"({\rtf1\u322\'b3\par x})", "ł\nx"},
        {"surrogate pair", R"({\rtf1 \u-10179?\u-8694?})", "\U0001F60A"},
        {"lone surrogate", R"({\rtf1 \u-10179?x})", "\uFFFDx"},
        {"lone surrogate before a pair", R"({\rtf1 \u-10179?\u-10179?\u-8694?})",
         "\uFFFD\U0001F60A"},
        {"lone surrogate that ends the document", R"({\rtf1 x\u-10179?})", "x\uFFFD"},
        {"lone surrogate that ends a skipped destination", R"({\rtf1 x{\*\generator \u-10179?}y})",
         "xy"},
        {"control symbols", R"({\rtf1 a\~b\-c\_d})", "a\u00A0b\u00ADc\u2011d"},
        {"symbol words", R"({\rtf1 \emdash\endash\lquote\rquote\ldblquote\rdblquote\bullet})",
         "—–‘’“”•"},
        {"tabs and breaks", R"({\rtf1 a\tab b\line c\par d})", "a\tb\nc\nd"},
        {"raw tab", "{\\rtf1 a\tb}", "a\tb"},
        {"line ends in the source are not text", "{\\rtf1 a\r\nb\nc}", "abc"},
        {"backslash before a line end is a paragraph", "{\\rtf1 a\\\nb}", "a\nb"},
        {"one blank after a word delimits it, the next is text", R"({\rtf1\b  x})", " x"},
        {"a word ending at a digit-less minus keeps the minus", R"({\rtf1\b- x})", "- x"},
        {"skipped destinations",
         R"({\rtf1{\*\generator G}{\info{\title T}}{\stylesheet{\s0 Normal;}}{\pict 0102})"
         R"({\header H}{\footer F}{\footnote N}{\*\bkmkstart b}a})",
         "a"},
        {"an unknown ignorable destination", R"({\rtf1{\*\futurething text}a})", "a"},
        {"an unknown word is ignored, its text kept", R"({\rtf1{\futureword a}})", "a"},
        {"a field keeps its result", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt y}}})",
         "y"},
        {"\\bin data is skipped, braces in it included", R"({\rtf1 a{\pict\bin3 }}{}b})", "ab"},
        {"bullet text of a list is skipped", R"({\rtf1{\pntext\'b7\tab}{\*\pn{\pntxtb\'b7}}a})",
         "a"},
        {"the final \\par closes the document", R"({\rtf1 a\par})", "a"},
        {"only the final \\par is dropped", R"({\rtf1 a\par\par})", "a\n"},
        {"a \\par followed by text stays", R"({\rtf1 a\par b})", "a\nb"},
        {"formatting after the final \\par", R"({\rtf1 a\par\pard\plain\f0\fs20 })", "a"},
        {"a skipped group after the final \\par", R"({\rtf1 a\par{\*\x y\par}})", "a"},
        {"a \\par in a skipped group", R"({\rtf1 a{\header b\par}})", "a"},
        {"a final \\line stays", R"({\rtf1 a\line})", "a\n"},
        {"a lone \\par", R"({\rtf1\par})", ""},
        {"an empty document", R"({\rtf1})", ""},
        {"blanks and NULs after the end", std::string("{\\rtf1 a}\r\n\0", 12), "a"},
        {"text after the end", R"({\rtf1 a} b)", "a"},
    };
    // SCOPED_TRACE attaches the row's label to any failure in this iteration; EXPECT_EQ alone
    // would not say which row failed.
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(read(c.rtf)), c.text);
    }
}

TEST(RtfReaderTest, AppliesRtfDefaultsWhereTheDocumentSaysNothing) {
    // The document sets no font, size or weight, so every field shows a default: the name passed
    // to readRtf, 12 points, weight 400 and charset 0.
    const auto chars = read(R"({\rtf1 a})");
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].format, testing::fontFormat("Fallback", 12, 400, 0));
}

TEST(RtfReaderTest, ResolvesFonts) {
    struct Case {
        const char* what;
        std::string rtf;
        std::string font;
        int charset;
    };
    // The two fonts have different names and charsets, so each case's expected pair shows which
    // entry was chosen: \f0 is Times New Roman with charset 0, \f1 is Arial with charset 238.
    const std::string table =
        R"({\fonttbl{\f0\froman\fcharset0 Times New Roman;}{\f1\fswiss\fcharset238 Arial;}})";
    // \f selects a font, and a number missing from the table falls back to \deff. A font with no
    // \fcharset takes the charset of \ansicpg: 1250 gives 238 and 1251 gives 204. An empty name
    // takes the fallback. Names are cut at 31 characters, counted after leading blanks are dropped
    // and hex bytes decoded, so forty \'bf bytes yield 31 characters.
    const Case cases[] = {
        {"\\deff picks the default font", R"({\rtf1\deff1)" + table + "a}", "Arial", 238},
        {"\\f picks a font", R"({\rtf1\deff0)" + table + R"(\f1 a})", "Arial", 238},
        {"a font missing from the table falls back to \\deff",
         R"({\rtf1\deff1)" + table + R"(\f7 a})", "Arial", 238},
        {"\\plain returns to \\deff", R"({\rtf1\deff1)" + table + R"(\f0\plain a})", "Arial", 238},
        {"no font table: fallback name, charset of \\ansicpg", R"({\rtf1\ansi\ansicpg1250 a})",
         "Fallback", 238},
        {"a font with no charset takes that of \\ansicpg",
         R"({\rtf1\ansicpg1251{\fonttbl{\f0 Courier;}}a})", "Courier", 204},
        {"an empty font name gives the fallback", R"({\rtf1{\fonttbl{\f0\fcharset238 ;}}a})",
         "Fallback", 238},
        {"flat table without groups",
         R"({\rtf1\deff1{\fonttbl\f0\fswiss Helvetica;\f1\fmodern Courier New;}a})", "Courier New",
         0},
        {"\\*\\panose, \\*\\falt and \\*\\fname stay out of the name",
         R"({\rtf1{\fonttbl{\f0\fcharset238{\*\panose 020b}Arial{\*\falt Helv}{\*\fname X;};}}a})",
         "Arial", 238},
        {"\\falt without \\* stays out of the name too",
         R"({\rtf1{\fonttbl{\f0 Times{\falt Foo};}}a})", "Times", 0},
        {"blanks around the name are not part of it", R"({\rtf1{\fonttbl{\f0   Arial  ;}}a})",
         "Arial", 0},
        {"an entry may end at its brace", R"({\rtf1{\fonttbl{\f0 Arial}}a})", "Arial", 0},
        {"an entry turned into a skipped destination ends there",
         R"({\rtf1{\fonttbl{\f0 Arial \*\generator x}}a})", "Arial", 0},
        {"non-ASCII font name", R"({\rtf1{\fonttbl{\f0\fcharset238 Zo\'bf;}}a})", "Zoż", 238},
        {"escaped ';' in a name", R"({\rtf1{\fonttbl{\f0 A\'3bB;}}a})", "A;B", 0},
        {"a later entry of the same number wins",
         R"({\rtf1{\fonttbl{\f0 Old;}{\f0\fcharset238 New;}}a})", "New", 238},
        {"Word's high font numbers", R"({\rtf1{\fonttbl{\flomajor\f31500 Cambria;}}\f31500 a})",
         "Cambria", 0},
        {"a name past the 31 characters of a face name is cut there",
         R"({\rtf1{\fonttbl{\f0 )" + repeated("N", 31) + R"(Dropped;}}a})", repeated("N", 31), 0},
        {"characters count, not bytes, and leading blanks do not",
         R"({\rtf1{\fonttbl{\f0\fcharset238   )" + repeated(R"(\'bf)", 40) + R"(;}}a})",
         repeated("ż", 31), 238},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto chars = read(c.rtf);
        // ASSERT stops the case when the text is not exactly "a", so chars[0] is never read from
        // an empty result.
        ASSERT_EQ(textOf(chars), "a");
        EXPECT_EQ(chars[0].format.fontName, c.font);
        EXPECT_EQ(chars[0].format.charset, c.charset);
    }
}

TEST(RtfReaderTest, AppliesCharacterFormatting) {
    // Fields after words default to an unformatted character, so a row lists only what its control
    // words change; aggregate initialisation fills the fields in declaration order.
    struct Case {
        const char* what;
        std::string words;
        double points = 12;
        int weight = 400;
        bool italic = false;
        bool underline = false;
        std::optional<std::uint32_t> colour = std::nullopt;  // 0x00BBGGRR
    };
    // \cf2 picks the third colour entry, red 0, green 128, blue 255, which in 0x00BBGGRR order is
    // 0xFF8000. \cf0 picks the empty first entry and sets no colour, as does \cf9, which is past
    // the three entries. \fs counts half points, so \fs17 gives 8.5.
    const Case cases[] = {
        {"nothing", ""},
        {"\\fs in half points", R"(\fs17)", 8.5},
        {"\\b", R"(\b)", 12, 700},
        {"\\b0", R"(\b\b0)"},
        {"\\b1", R"(\b1)", 12, 700},
        {"\\i", R"(\i)", 12, 400, true},
        {"\\i0", R"(\i\i0)"},
        {"\\ul", R"(\ul)", 12, 400, false, true},
        {"\\ulnone", R"(\ul\ulnone)"},
        {"\\ul0", R"(\ul\ul0)"},
        {"dotted underline", R"(\uld)", 12, 400, false, true},
        {"underline colour alone", R"(\ulc1)"},
        {"\\cf into the table", R"(\cf2)", 12, 400, false, false, 0xFF8000},
        {"\\cf of an entry without colour", R"(\cf0)"},
        {"\\cf past the table", R"(\cf9)"},
        {"\\plain resets everything", R"(\fs40\b\i\ul\cf1\plain)"},
        {"a closed group takes its formatting along", R"({\b\i\fs8 x}\fs10)", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The words sit between the colour table and " a", so the last character carries their
        // effect.
        const auto chars = read(
            R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green128\blue255;})" + c.words + " a}");
        ASSERT_FALSE(chars.empty());
        // back() is the final "a"; in the group case the earlier "x" is passed over. That "a"
        // shows the group's \b, \i and \fs8 gone and \fs10 giving 5 points.
        const CharFormat& format = chars.back().format;
        EXPECT_EQ(format.pointSize, c.points);
        EXPECT_EQ(format.weight, c.weight);
        EXPECT_EQ(format.italic, c.italic);
        EXPECT_EQ(format.underline, c.underline);
        EXPECT_EQ(format.colour, c.colour);
    }
}

// The span overload decodes raw bytes through the same code page as the string overload; here
// \ansicpg1250 turns byte 0xb3 into ł.
TEST(RtfReaderTest, ReadsBytesFromASpan) {
    const std::string rtf = R"({\rtf1\ansicpg1250 \'b3})";
    const std::vector<std::uint8_t> bytes(rtf.begin(), rtf.end());
    EXPECT_EQ(textOf(readRtf(std::span<const std::uint8_t>(bytes))), "ł");
}

// Only the exact prefix "{\rtf" at byte 0 counts: a leading blank or a shorter prefix is rejected,
// and nothing after the prefix is required.
TEST(RtfReaderTest, RecognisesRtfByItsSignature) {
    EXPECT_TRUE(isRtf(R"({\rtf1})"));
    EXPECT_TRUE(isRtf(R"({\rtf)"));
    EXPECT_FALSE(isRtf("Zrobi"));
    EXPECT_FALSE(isRtf(R"( {\rtf1})"));
    EXPECT_FALSE(isRtf(R"({\rt)"));
    EXPECT_FALSE(isRtf(""));
}

// Builds a document whose font table holds entries \f0 to \f(fonts-1), each named F, followed by
// the text "a"; used to probe the 10000-font limit from both sides.
std::string fontTable(int fonts) {
    std::string table = R"({\rtf1{\fonttbl)";
    for (int i = 0; i < fonts; ++i) {
        table += R"({\f)" + std::to_string(i) + " F;}";
    }
    return table + "}a}";
}

TEST(RtfReaderTest, RefusesMalformedDocumentsSayingWhy) {
    struct Case {
        const char* what;
        std::string rtf;
        std::string reason;
    };
    // A case gives only the distinctive part of the message, which is then matched as a substring.
    // Range errors name the word and its value, as in \fs0 or \deff65536. An eleven-digit number,
    // or one past 32 bits, is reported as a bad number after the word it follows.
    const Case cases[] = {
        {"empty", "", "not RTF"},
        {"plain text", "Zrobi", "not RTF"},
        {"a signature cut short", R"({\rt)", "not RTF"},
        {"an open group at the end", R"({\rtf1 abc)", "cut short"},
        {"an inner group left open", R"({\rtf1 {a})", "cut short: the document ends inside 1"},
        {"a backslash at the end", R"({\rtf1 a\)", "cut short"},
        {"a word at the end", R"({\rtf1 a\par)", "cut short"},
        {"a hex escape at the end", R"({\rtf1 \'b)", "cut short"},
        {"\\bin longer than the data", R"({\rtf1 \bin10 abc})", "\\bin announces 10 bytes"},
        {"an extra closing brace", R"({\rtf1 a}})", "closing brace"},
        {"a closing brace after blanks", "{\\rtf1 a}\r\n}", "closing brace"},
        {"nested too deep", R"({\rtf1 )" + std::string(600, '{'), "nested more than 512 deep"},
        {"a number of eleven digits", R"({\rtf1\fs12345678901 a})", "number after \\fs"},
        {"a number past 32 bits", R"({\rtf1\foo3000000000 a})", "number after \\foo"},
        {"size zero", R"({\rtf1\fs0 a})", "\\fs0 is out of range"},
        {"negative size", R"({\rtf1\fs-4 a})", "\\fs-4 is out of range"},
        {"absurd size", R"({\rtf1\fs99999 a})", "\\fs99999 is out of range"},
        {"negative font", R"({\rtf1\f-1 a})", "\\f-1 is out of range"},
        {"font number past the range", R"({\rtf1\f40000 a})", "\\f40000 is out of range"},
        {"font table number past the range", R"({\rtf1{\fonttbl{\f99999 A;}}a})",
         "\\f99999 is out of range"},
        {"\\deff past the range", R"({\rtf1\deff65536 a})", "\\deff65536 is out of range"},
        {"charset past 255", R"({\rtf1{\fonttbl{\f0\fcharset300 A;}}a})",
         "\\fcharset300 is out of range"},
        {"\\u past 16 bits", R"({\rtf1\u70000 a})", "\\u70000 is out of range"},
        {"negative \\uc", R"({\rtf1\uc-1 a})", "\\uc-1 is out of range"},
        {"negative \\bin", R"({\rtf1\bin-5 a})", "\\bin-5 is out of range"},
        {"negative \\cf", R"({\rtf1\cf-1 a})", "\\cf-1 is out of range"},
        {"colour part past 255", R"({\rtf1{\colortbl;\red256;}a})", "\\red256 is out of range"},
        {"more than 10000 fonts", fontTable(10001), "more than 10000 fonts"},
        {"a bad hex escape", R"({\rtf1 \'zz})", "two hexadecimal digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A row that parses without throwing fails; only RichTextError is caught, so any other
        // exception escapes and fails the whole test.
        try {
            read(c.rtf);
            ADD_FAILURE() << "accepted";
        } catch (const RichTextError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(RtfReaderTest, AcceptsTheLargestSaneValues) {
    // The largest values the reader accepts: 10000 fonts, and \fs3276, which halves to 1638
    // points. The last input puts 511 opening braces inside the outer one, 512 groups deep, and
    // closes them all.
    EXPECT_EQ(textOf(read(fontTable(10000))), "a");
    EXPECT_EQ(read(R"({\rtf1\fs3276 a})")[0].format.pointSize, 1638);
    EXPECT_EQ(textOf(read(R"({\rtf1 )" + std::string(511, '{') + "a" + std::string(512, '}'))),
              "a");
}

TEST(RtfReaderTest, SaysAtWhichByteItFailed) {
    try {
        read(R"({\rtf1 ab\fs0 c})");
        FAIL() << "accepted";
    } catch (const RichTextError& error) {
        // The offset is zero-based and points at the backslash of the offending word. In {\rtf1
        // ab\fs0 c} the bytes before it take positions 0 to 8, so \fs0 starts at 9. The message
        // also states the accepted range.
        EXPECT_STREQ(error.what(), "\\fs0 is out of range (1 to 3276) (at byte 9)");
    }
}

}  // namespace
}  // namespace quelvar::platform
