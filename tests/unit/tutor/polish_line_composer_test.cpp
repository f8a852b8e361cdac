/*
 * Checks that composing each catalogue phrase gives its sentence in the composition box, with run
 * characters in the run format and glyph characters in the glyph format. It also checks that
 * showComposedLine copies the line into the display box in one colour with no selection.
 * allPhrases gathers every phrase of every topic so tests can loop over the whole catalogue.
 * glyphMask marks which characters come from glyph boxes so formats can be checked one character
 * at a time. Later tests check that the display box's RTF reads back to the same characters, both
 * in RichTextBox and through unrtf when it is installed.
 */
#include "tutor/polish_line_composer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "platform/rich_text/utf8.h"
#include "tests/unit/rich_text/unrtf_reading.h"
#include "tests/unit/tutor/tutor_fixture.h"

namespace quelvar::tutor {
namespace {

using platform::CharFormat;
using platform::RichChar;
using platform::RichTextBox;

// A phrase with its topic index and position; phrase refers to the catalogue's own Phrase rather
// than holding a copy.
struct Placed {
    int topic;
    int position;
    const Phrase& phrase;
};

// Walks topics in index order and each topic's Phrases in stored order; position is taken from the
// phrase's Position field, not its place in the list.
std::vector<Placed> allPhrases() {
    std::vector<Placed> phrases;
    const PhraseCatalogue& catalogue = PhraseCatalogue::instance();
    for (int i = 0; i < catalogue.topicCount(); ++i) {
        for (const Phrase& phrase : catalogue.topic(i).Phrases) {
            phrases.push_back({i, phrase.Position, phrase});
        }
    }
    return phrases;
}

// The format each character of a composed line must have: runs in the boxes'
// default (Arial bold, Western, at the half point RTF writes 8.25 as), glyphs
// as their files give them (Arial bold, Central European).
CharFormat expectedFormat(bool glyph) {
    CharFormat format;
    format.fontName = "Arial";
    format.pointSize = 8.5;
    format.weight = 700;
    format.charset = glyph ? 238 : 0;
    return format;
}

// Builds one flag per character of the composed line: each glyph segment adds one true, and each
// run adds one false per character of its text. Example: run "ab", glyph, run "c" gives false,
// false, true, false.
std::vector<bool> glyphMask(const PolishLine& line) {
    std::vector<bool> mask;
    for (const LineSegment& segment : line) {
        if (segment.isGlyph()) {
            mask.push_back(true);
        } else {
            mask.insert(mask.end(), segment.run().size(), false);
        }
    }
    return mask;
}

// Each test gets a new ComposerBoxes, so the glyph files are loaded again and every box starts
// empty.
class ComposerTest : public ::testing::Test {
  protected:
    testing::ComposerBoxes boxes;
};

// at(0) throws on an empty box rather than reading past the end, so a glyph file that loads no
// text fails here.
TEST_F(ComposerTest, GlyphFilesHoldExactlyTheirLetter) {
    for (const GlyphFile& file : glyphFiles()) {
        const RichTextBox& box = boxes.glyphs.box(file.glyph);
        SCOPED_TRACE(file.fileName);
        EXPECT_EQ(box.Text(), std::u32string(1, letterOf(file.glyph)));
        EXPECT_EQ(box.characters().at(0).format, expectedFormat(true));
    }
}

TEST_F(ComposerTest, EveryLineComposesToItsSentenceWithRunAndGlyphFormats) {
    for (const Placed& placed : allPhrases()) {
        SCOPED_TRACE(placed.phrase.EnglishText);
        // The same boxes serve every phrase, so each ComposeLine must wholly replace the previous
        // line.
        boxes.composer.ComposeLine(placed.phrase.Line);

        // ASSERT stops at the first wrong sentence, since the character-by-character check below
        // would then compare unrelated characters.
        ASSERT_EQ(boxes.text4.Text(), sentenceOf(placed.phrase.Line));
        const std::vector<bool> mask = glyphMask(placed.phrase.Line);
        const std::vector<RichChar>& chars = boxes.text4.characters();
        // Equal sizes are checked first so that mask can be indexed by the characters' index.
        ASSERT_EQ(chars.size(), mask.size());
        for (std::size_t c = 0; c < chars.size(); ++c) {
            ASSERT_EQ(chars[c].format, expectedFormat(mask[c])) << "at character " << c;
        }

        showComposedLine(boxes.text4, boxes.text2);
        EXPECT_EQ(boxes.text2.Text(), boxes.text4.Text());
        EXPECT_EQ(boxes.text2.SelStart(), 0);
        EXPECT_EQ(boxes.text2.SelLength(), 0);
        for (const RichChar& ch : boxes.text2.characters()) {
            // Every character of the display box must carry the colour 0x000000FF.
            ASSERT_EQ(ch.format.colour, 0x000000FFu);
        }
        // The composition box itself keeps the uncoloured line.
        EXPECT_FALSE(boxes.text4.characters().front().format.colour.has_value());
    }
}

// Topic 7, position 1 holds a capital Ś glyph, so the line must read "Pan Śnieg nie" and must not
// contain the small letter's "śnieg".
TEST_F(ComposerTest, CapitalSComesFromItsOwnBox) {
    boxes.composer.ComposeLine(PhraseCatalogue::instance().phrase(7, 1).Line);
    const std::u32string text = boxes.text4.Text();
    EXPECT_NE(text.find(U"Pan Śnieg nie"), std::u32string::npos);
    EXPECT_EQ(text.find(U"śnieg"), std::u32string::npos);
}

// If anything from the longest line survived, the text or the formats would show it; the line at
// topic 9, position 2 has no glyphs, so every character must have the run format.
TEST_F(ComposerTest, AShortLineAfterALongOneLeavesOnlyTheShortOne) {
    const PhraseCatalogue& catalogue = PhraseCatalogue::instance();
    boxes.composer.ComposeLine(catalogue.phrase(7, 3).Line);  // the longest
    boxes.composer.ComposeLine(catalogue.phrase(9, 2).Line);  // a single run
    EXPECT_EQ(boxes.text4.Text(), U"Czy nie masz wentylacji w twoim apartamencie?");
    for (const RichChar& ch : boxes.text4.characters()) {
        ASSERT_EQ(ch.format, expectedFormat(false));
    }
    // showComposedLine is called twice to check that a repeat leaves the same text as one call.
    showComposedLine(boxes.text4, boxes.text2);
    showComposedLine(boxes.text4, boxes.text2);
    EXPECT_EQ(boxes.text2.Text(), boxes.text4.Text());
}

// Writes the display box's RTF and reads it into a new box; whole RichChar vectors are compared,
// so formats and colour must survive the round trip too.
TEST_F(ComposerTest, ComposedRichTextReadsBackToTheSameCharacters) {
    for (const Placed& placed : allPhrases()) {
        boxes.composer.ComposeLine(placed.phrase.Line);
        showComposedLine(boxes.text4, boxes.text2);
        RichTextBox readBack;
        readBack.setTextRTF(boxes.text2.TextRTF());
        ASSERT_EQ(readBack.characters(), boxes.text2.characters()) << placed.phrase.EnglishText;
    }
}

// unrtfText's result is compared as a std::string, so the sentence is encoded one code point at a
// time with appendUtf8.
std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        platform::appendUtf8(out, c);
    }
    return out;
}

// HTML folds runs of blanks, so the sentences are compared with theirs folded.
std::string withBlanksFolded(std::string text) {
    // std::unique with this predicate drops each space that follows a space, so "a   b" becomes "a
    // b"; only ' ' is folded, not tabs or newlines.
    text.erase(
        std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        text.end());
    return text;
}

TEST_F(ComposerTest, UnrtfReadsEveryComposedLineToItsSentence) {
    if (!platform::testing::haveUnrtf()) {
        GTEST_SKIP() << "unrtf is not installed (Debian package unrtf)";
    }
    // mkdtemp replaces the trailing XXXXXX in place, so the template must be a writable char
    // array, not a string literal.
    char folder[] = "/tmp/quelvar-unrtf-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/line.rtf";
    for (const Placed& placed : allPhrases()) {
        boxes.composer.ComposeLine(placed.phrase.Line);
        showComposedLine(boxes.text4, boxes.text2);
        // The temporary ofstream is flushed and closed at the end of this statement, before unrtf
        // reads the file.
        std::ofstream(file, std::ios::binary) << boxes.text2.TextRTF();
        EXPECT_EQ(withBlanksFolded(platform::testing::unrtfText(file)),
                  withBlanksFolded(utf8(sentenceOf(placed.phrase.Line))))
            << placed.phrase.EnglishText;
    }
    // The loop uses EXPECT only, so this cleanup runs after any mismatch; rmdir succeeds only once
    // the file is gone.
    std::remove(file.c_str());
    rmdir(folder);
}

}  // namespace
}  // namespace quelvar::tutor
