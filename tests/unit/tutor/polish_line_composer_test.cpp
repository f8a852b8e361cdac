#include "tutor/polish_line_composer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/unit/tutor/tutor_fixture.h"

namespace quelvar::tutor {
namespace {

using platform::CharFormat;
using platform::RichChar;
using platform::RichTextBox;

struct Placed {
    int topic;
    int position;
    const Phrase& phrase;
};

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

class ComposerTest : public ::testing::Test {
  protected:
    testing::ComposerBoxes boxes;
};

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
        boxes.composer.ComposeLine(placed.phrase.Line);

        ASSERT_EQ(boxes.text4.Text(), sentenceOf(placed.phrase.Line));
        const std::vector<bool> mask = glyphMask(placed.phrase.Line);
        const std::vector<RichChar>& chars = boxes.text4.characters();
        ASSERT_EQ(chars.size(), mask.size());
        for (std::size_t c = 0; c < chars.size(); ++c) {
            ASSERT_EQ(chars[c].format, expectedFormat(mask[c])) << "at character " << c;
        }

        showComposedLine(boxes.text4, boxes.text2);
        EXPECT_EQ(boxes.text2.Text(), boxes.text4.Text());
        EXPECT_EQ(boxes.text2.SelStart(), 0);
        EXPECT_EQ(boxes.text2.SelLength(), 0);
        for (const RichChar& ch : boxes.text2.characters()) {
            ASSERT_EQ(ch.format.colour, 0x000000FFu);
        }
        // The composition box itself keeps the uncoloured line.
        EXPECT_FALSE(boxes.text4.characters().front().format.colour.has_value());
    }
}

TEST_F(ComposerTest, CapitalSComesFromItsOwnBox) {
    boxes.composer.ComposeLine(PhraseCatalogue::instance().phrase(7, 1).Line);
    const std::u32string text = boxes.text4.Text();
    EXPECT_NE(text.find(U"Pan Śnieg nie"), std::u32string::npos);
    EXPECT_EQ(text.find(U"śnieg"), std::u32string::npos);
}

TEST_F(ComposerTest, AShortLineAfterALongOneLeavesOnlyTheShortOne) {
    const PhraseCatalogue& catalogue = PhraseCatalogue::instance();
    boxes.composer.ComposeLine(catalogue.phrase(7, 3).Line);  // the longest
    boxes.composer.ComposeLine(catalogue.phrase(9, 2).Line);  // a single run
    EXPECT_EQ(boxes.text4.Text(), U"Czy nie masz wentylacji w twoim apartamencie?");
    for (const RichChar& ch : boxes.text4.characters()) {
        ASSERT_EQ(ch.format, expectedFormat(false));
    }
    showComposedLine(boxes.text4, boxes.text2);
    showComposedLine(boxes.text4, boxes.text2);
    EXPECT_EQ(boxes.text2.Text(), boxes.text4.Text());
}

TEST_F(ComposerTest, ComposedRichTextReadsBackToTheSameCharacters) {
    for (const Placed& placed : allPhrases()) {
        boxes.composer.ComposeLine(placed.phrase.Line);
        showComposedLine(boxes.text4, boxes.text2);
        RichTextBox readBack;
        readBack.setTextRTF(boxes.text2.TextRTF());
        ASSERT_EQ(readBack.characters(), boxes.text2.characters()) << placed.phrase.EnglishText;
    }
}

std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        out += utf8(c);
    }
    return out;
}

// The text of unrtf's HTML body, its character references decoded. HTML
// folds runs of blanks, so they are folded here as well.
std::string htmlToText(const std::string& html) {
    static const std::map<std::string, char32_t> named{
        {"amp", U'&'},  {"lt", U'<'},     {"gt", U'>'},
        {"quot", U'"'}, {"oacute", U'ó'}, {"Oacute", U'Ó'},
    };
    std::string body = html;
    const std::size_t start = body.find("<body>");
    const std::size_t end = body.find("</body>");
    if (start != std::string::npos && end != std::string::npos) {
        body = body.substr(start + 6, end - start - 6);
    }
    std::string text;
    for (std::size_t i = 0; i < body.size();) {
        if (body[i] == '<') {
            i = body.find('>', i) + 1;
        } else if (body[i] == '&' && body.find(';', i) != std::string::npos) {
            const std::size_t semicolon = body.find(';', i);
            const std::string entity = body.substr(i + 1, semicolon - i - 1);
            if (!entity.empty() && entity[0] == '#') {
                text += utf8(static_cast<char32_t>(std::stoul(entity.substr(1))));
            } else if (named.count(entity) != 0) {
                text += utf8(named.at(entity));
            } else {
                text += "&" + entity + ";";
            }
            i = semicolon + 1;
        } else if (body[i] == '\n' || body[i] == '\r') {
            ++i;
        } else if (body[i] == ' ' && !text.empty() && text.back() == ' ') {
            ++i;
        } else {
            text += body[i++];
        }
    }
    return text;
}

std::string withBlanksFolded(std::string text) {
    text.erase(
        std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
        text.end());
    return text;
}

TEST_F(ComposerTest, UnrtfReadsEveryComposedLineToItsSentence) {
    if (std::system("command -v unrtf >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "unrtf is not installed (Debian package unrtf)";
    }
    char folder[] = "/tmp/quelvar-unrtf-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string file = std::string(folder) + "/line.rtf";
    for (const Placed& placed : allPhrases()) {
        boxes.composer.ComposeLine(placed.phrase.Line);
        showComposedLine(boxes.text4, boxes.text2);
        std::ofstream(file, std::ios::binary) << boxes.text2.TextRTF();

        const std::string command = "unrtf --html " + file + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string html;
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            html.append(buffer, n);
        }
        ASSERT_EQ(pclose(pipe), 0);
        EXPECT_EQ(htmlToText(html), withBlanksFolded(utf8(sentenceOf(placed.phrase.Line))))
            << placed.phrase.EnglishText;
    }
    std::remove(file.c_str());
    rmdir(folder);
}

}  // namespace
}  // namespace quelvar::tutor
