// Documents as WordPad, Word and LibreOffice save them, loaded from files.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/rich_text/rich_text_box.h"
#include "tests/unit/rich_text/rich_text_test_helpers.h"

namespace quelvar::platform {
namespace {

using testing::fontFormat;
using testing::textOf;

// Every sample is opened relative to this folder, so the tests depend on the files being present
// there.
const std::filesystem::path kSamples = QUELVAR_RICH_TEXT_SAMPLES;

// The box is returned by value; LoadFile is expected to throw rather than leave it empty, since
// the tests index characters()[0] without checking.
RichTextBox load(const char* name) {
    RichTextBox box;
    box.LoadFile(kSamples / name);
    return box;
}

// The format of each character, one line per run, for readable failures.
std::string runsOf(const RichTextBox& box) {
    std::string runs;
    const auto& chars = box.characters();
    // The inner loop always takes chars[i], since its format equals f, so end moves past i and the
    // outer loop cannot stall.
    for (std::size_t i = 0; i < chars.size();) {
        const CharFormat& f = chars[i].format;
        std::size_t end = i;
        std::vector<RichChar> run;
        while (end < chars.size() && chars[end].format == f) {
            run.push_back(chars[end++]);
        }
        // std::to_string prints a double with six decimals, hence "11.000000". Colours print in
        // decimal in 0x00BBGGRR order, so 255 sets only the red byte and 16711680 only the blue
        // one.
        runs += "[" + textOf(run) + "] " + f.fontName + " " + std::to_string(f.pointSize) + " " +
                std::to_string(f.weight) + " " + std::to_string(f.charset) +
                (f.italic ? " italic" : "") + (f.underline ? " underline" : "") +
                (f.colour ? " colour " + std::to_string(*f.colour) : "") + "\n";
        i = end;
    }
    return runs;
}

TEST(RtfSamplesTest, WordPadGlyph) {
    const RichTextBox box = load("wordpad_glyph.rtf");
    EXPECT_EQ(textOf(box), "ł");
    EXPECT_EQ(box.characters()[0].format, fontFormat("Arial", 8.5, 700, 238));
}

TEST(RtfSamplesTest, WordPadParagraphsWithColoursAndABulletList) {
    const RichTextBox box = load("wordpad_paragraphs.rtf");
    // Each paragraph's closing \n takes the format of the run before it, as the expected runs
    // show, while the last paragraph has no \n because the final \par is dropped.
    EXPECT_EQ(textOf(box), "Zażółć gęślą jaźń\nCzerwony i niebieski, podkreślony.\nCafé € €");
    EXPECT_EQ(runsOf(box),
              "[Zażółć gęślą jaźń\n] Arial 11.000000 400 238\n"
              "[Czerwony] Arial 11.000000 700 238 colour 255\n"
              "[ i ] Arial 11.000000 400 238\n"
              "[niebieski] Arial 11.000000 400 238 italic colour 16711680\n"
              "[, ] Arial 11.000000 400 238\n"
              "[podkreślony] Arial 11.000000 400 238 underline\n"
              "[.\n] Arial 11.000000 400 238\n"
              "[Café € €] Times New Roman 12.000000 400 0\n");
}

TEST(RtfSamplesTest, WordDocumentWithItsTablesAndDestinations) {
    const RichTextBox box = load("word_document.rtf");
    EXPECT_EQ(textOf(box), "Dzień dobry, świat „tak” link");
    EXPECT_EQ(runsOf(box),
              "[Dzień dobry] Arial 11.000000 700 238\n"
              "[, ] Arial 11.000000 400 238\n"
              "[świat „tak” ] Arial 11.000000 400 238 colour 255\n"
              "[link] Arial 11.000000 400 238 underline colour 16711680\n");
}

TEST(RtfSamplesTest, LibreOfficeDocument) {
    const RichTextBox box = load("libreoffice_document.rtf");
    EXPECT_EQ(textOf(box), "Cześć, to jest pogrubienie i kursywa – koniec.\nŻółw");
    EXPECT_EQ(runsOf(box),
              "[Cześć, to jest ] Liberation Serif 12.000000 400 0\n"
              "[pogrubienie] Liberation Serif 12.000000 700 0\n"
              "[ i ] Liberation Serif 12.000000 400 0\n"
              "[kursywa] Liberation Serif 12.000000 400 0 italic colour 1974729\n"
              "[ – koniec.\nŻółw] Liberation Serif 12.000000 400 0\n");
}

// The copy goes through TextRTF and setTextRTF, and characters() is compared with formats
// included, so any font, size, weight, charset, style or colour lost in writing fails here.
TEST(RtfSamplesTest, EverySampleSurvivesWritingAndReadingBack) {
    for (const char* name : {"wordpad_glyph.rtf", "wordpad_paragraphs.rtf", "word_document.rtf",
                             "libreoffice_document.rtf"}) {
        SCOPED_TRACE(name);
        const RichTextBox box = load(name);
        RichTextBox copy;
        copy.setTextRTF(box.TextRTF());
        EXPECT_EQ(copy.characters(), box.characters());
    }
}

}  // namespace
}  // namespace quelvar::platform
