/*
 * Exercises RichTextBox the way the glyph composer uses it. Text is set as RTF or plain text, a
 * selection is given by start and length, and SelRTF/setSelRTF move formatted pieces between
 * boxes. The fixture keeps four boxes: composition gathers the line, runBox and scratch carry
 * single segments, and glyph holds the parsed glyph file. append() selects all of a source box and
 * pastes its SelRTF at the composition's end. Later tests cover clamping, colouring, typed text,
 * change notification and LoadFile's refusals, where every failure leaves the box as it was.
 */
#include "platform/rich_text/rich_text_box.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/unit/rich_text/rich_text_test_helpers.h"

namespace quelvar::platform {
namespace {

using testing::fontFormat;
using testing::kRunFormat;
using testing::TempFolder;
using testing::textOf;

// Colours keep red in the low byte, as the glyph file's \red0\green128\blue0 reads back as
// 0x008000 below.
constexpr std::uint32_t kRed = 0x0000FF;

// A glyph file as a word processor saves it: one letter and a closing \par.
const std::string kGlyphFile =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}"
    "{\\colortbl ;\\red0\\green128\\blue0;}\\pard\\cf1\\b\\f0\\fs20\\'b3\\par\r\n}\r\n";

// The composer's steps: each segment goes through a scratch box and is
// appended at the end of the composition.
void append(RichTextBox& composition, RichTextBox& scratch) {
    // The start is set before the length because setSelStart empties the selection. A zero length
    // makes setSelRTF insert at the end instead of replacing text.
    composition.setSelStart(static_cast<long>(composition.Text().size()));
    composition.setSelLength(0);
    scratch.setSelStart(0);
    // The whole scratch text is selected; an empty selection would give an empty document to
    // paste.
    scratch.setSelLength(static_cast<long>(scratch.Text().size()));
    composition.setSelRTF(scratch.SelRTF());
}

void appendRun(RichTextBox& composition, RichTextBox& runBox, std::string_view run) {
    // A run is given as plain text, so it takes kRunFormat, as
    // PlainTextPutIntoTextRtfGivesThatText shows.
    runBox.setTextRTF(run);
    append(composition, runBox);
}

void appendGlyph(RichTextBox& composition, RichTextBox& scratch, const RichTextBox& glyph) {
    // The glyph is copied into scratch through its TextRTF, so the glyph box itself is never
    // selected or changed and can stay const.
    scratch.setTextRTF(glyph.TextRTF());
    append(composition, scratch);
}

class RichTextBoxTest : public ::testing::Test {
  protected:
    // Each TEST_F builds a new fixture, so every test starts from a freshly parsed glyph and three
    // empty boxes.
    RichTextBoxTest() { glyph.setTextRTF(kGlyphFile); }

    RichTextBox composition;
    RichTextBox runBox;
    RichTextBox scratch;
    RichTextBox glyph;
};

TEST_F(RichTextBoxTest, PlainTextPutIntoTextRtfGivesThatText) {
    composition.setTextRTF("Zrobi");
    // Input that is not RTF is taken as plain text, and every character gets the run format.
    EXPECT_EQ(composition.Text(), U"Zrobi");
    for (const RichChar& c : composition.characters()) {
        EXPECT_EQ(c.format, kRunFormat);
    }
}

TEST_F(RichTextBoxTest, PlainTextIsDecodedAsUtf8WithLineBreaksUnified) {
    struct Case {
        std::string plain;
        std::u32string text;
    };
    // CRLF, CR and LF each become a single \n, the invalid byte 0xFF becomes U+FFFD, and leading
    // and trailing spaces are kept.
    const Case cases[] = {{"Mój", U"Mój"},
                          {"a\r\nb\rc\nd", U"a\nb\nc\nd"},
                          {"bad \xff byte", U"bad \uFFFD byte"},
                          {" blanks ", U" blanks "}};
    for (const Case& c : cases) {
        composition.setTextRTF(c.plain);
        EXPECT_EQ(composition.Text(), c.text);
    }
}

TEST_F(RichTextBoxTest, EmptyStringEmptiesTheBox) {
    composition.setTextRTF("Zrobi");
    composition.setTextRTF("");
    // Unlike LoadFile, which refuses an empty file, an empty string here simply clears the box,
    // both through setTextRTF and through setText.
    EXPECT_TRUE(composition.characters().empty());
    composition.setText(U"Zrobi");
    composition.setText(U"");
    EXPECT_TRUE(composition.characters().empty());
}

TEST_F(RichTextBoxTest, TextPutTakesTheDefaultFormat) {
    RichTextBox box(fontFormat("MS Sans Serif", 8.25, 400, 0));
    box.setText(U"Ab\r\nc");
    EXPECT_EQ(box.Text(), U"Ab\nc");
    // Text given through setText takes the format the box was constructed with.
    EXPECT_EQ(box.characters()[0].format, box.defaultFormat());
}

TEST_F(RichTextBoxTest, AGlyphFileGivesExactlyItsLetter) {
    // The \par and CRLF after the letter add no line break. Byte 0xB3 under \ansicpg1250 decodes
    // to ł.
    EXPECT_EQ(glyph.Text(), U"ł");
    // Size 10 comes from \fs20 in half points, weight 700 from \b, and charset 238 from
    // \fcharset238; \cf1 picks the first colour table entry after the empty one.
    CharFormat expected = fontFormat("Arial", 10, 700, 238);
    expected.colour = 0x008000;
    EXPECT_EQ(glyph.characters()[0].format, expected);
}

TEST_F(RichTextBoxTest, AppendingThroughSelRtfKeepsBothFormats) {
    composition.setTextRTF("");
    runBox.setTextRTF("");
    appendRun(composition, runBox, "Zrobi");
    appendGlyph(composition, scratch, glyph);
    appendRun(composition, runBox, " to.");

    // "Zrobi" fills indexes 0–4, the glyph letter is index 5 and " to." is 6–9, so the caret ends
    // at 10.
    EXPECT_EQ(textOf(composition), "Zrobił to.");
    // RTF says sizes in half points: the run format's 8.25 comes back as 8.5.
    CharFormat run = kRunFormat;
    // 8.25 points is 16.5 half points; RTF keeps only whole half points, and 17 half points reads
    // back as 8.5.
    run.pointSize = 8.5;
    const auto& chars = composition.characters();
    for (std::size_t i = 0; i < chars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chars[i].format, i == 5 ? glyph.characters()[0].format : run);
    }
    EXPECT_EQ(composition.SelStart(), 10);
    EXPECT_EQ(composition.SelLength(), 0);
}

TEST_F(RichTextBoxTest, AdjacentGlyphsAppendInOrder) {
    RichTextBox o;
    // A second glyph in a different font; 0xF3 under charset 238 gives the ó expected in
    // "biłółku.".
    o.setTextRTF(R"({\rtf1{\fonttbl{\f0\fcharset238 Times New Roman;}}\f0\fs24\'f3\par})");
    appendRun(composition, runBox, "bi");
    appendGlyph(composition, scratch, glyph);
    appendGlyph(composition, scratch, o);
    appendGlyph(composition, scratch, glyph);
    appendRun(composition, runBox, "ku.");
    EXPECT_EQ(textOf(composition), "biłółku.");
    // "bi" takes indexes 0 and 1 and ł takes 2, so index 3 is the ó, which must keep its own font.
    EXPECT_EQ(composition.characters()[3].format.fontName, "Times New Roman");
}

TEST_F(RichTextBoxTest, SelColorOverAWholeLineColoursRunsAndGlyphs) {
    appendRun(composition, runBox, "Zrobi");
    appendGlyph(composition, scratch, glyph);
    appendRun(composition, runBox, " to.");

    RichTextBox shown;
    // shown is rebuilt from composition's RTF, so colouring shown cannot reach composition.
    shown.setTextRTF(composition.TextRTF());
    shown.setSelStart(0);
    // A length of 1000 is clamped to the 10 characters present, which selects the whole line.
    shown.setSelLength(1000);
    shown.setSelColor(kRed);
    // Emptying the selection afterwards must not undo the colour already applied.
    shown.setSelLength(0);

    ASSERT_EQ(textOf(shown), "Zrobił to.");
    for (std::size_t i = 0; i < shown.characters().size(); ++i) {
        const RichChar& c = shown.characters()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.format.colour, kRed);
        CharFormat uncoloured = c.format;
        // Setting the colour back to composition's value makes the comparison fail only if
        // something other than the colour changed.
        uncoloured.colour = composition.characters()[i].format.colour;
        EXPECT_EQ(uncoloured, composition.characters()[i].format);  // fonts stay as composed
    }
    // The composition itself keeps the uncoloured line; the colour survives RTF.
    EXPECT_EQ(composition.characters()[0].format.colour, std::nullopt);
    RichTextBox copy;
    // A round trip through TextRTF must keep the colour as well as the fonts.
    copy.setTextRTF(shown.TextRTF());
    EXPECT_EQ(copy.characters(), shown.characters());
}

TEST_F(RichTextBoxTest, SelColorTouchesOnlyTheSelection) {
    composition.setTextRTF("abcdef");
    composition.setSelStart(2);
    composition.setSelLength(2);
    composition.setSelColor(kRed);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(composition.characters()[i].format.colour,
                  i == 2 || i == 3 ? std::optional(kRed) : std::nullopt);
    }
}

TEST_F(RichTextBoxTest, SelectionClampsToTheText) {
    struct Case {
        long start;
        long length;
        long selStart;
        long selLength;
    };
    // A length is clamped to what remains after the start (2 + 99 → 3), a start past the end goes
    // to 5 with length 0, a negative start goes to 0, and a negative length goes to 0.
    const Case cases[] = {{0, 5, 0, 5},  {2, 99, 2, 3}, {99, 1, 5, 0},
                          {-3, 2, 0, 2}, {1, -1, 1, 0}, {5, 0, 5, 0}};
    composition.setTextRTF("Zrobi");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " " << c.length);
        composition.setSelStart(c.start);
        composition.setSelLength(c.length);
        EXPECT_EQ(composition.SelStart(), c.selStart);
        EXPECT_EQ(composition.SelLength(), c.selLength);
    }
}

TEST_F(RichTextBoxTest, MovingTheStartEmptiesTheSelection) {
    composition.setTextRTF("Zrobi");
    composition.setSelStart(1);
    composition.setSelLength(3);
    // Setting the start again, even to the same value, resets the length to 0.
    composition.setSelStart(1);
    EXPECT_EQ(composition.SelLength(), 0);
}

TEST_F(RichTextBoxTest, SelRtfGivesAndReplacesTheSelection) {
    composition.setTextRTF("abcdef");
    composition.setSelStart(2);
    composition.setSelLength(2);
    runBox.setTextRTF(composition.SelRTF());
    EXPECT_EQ(runBox.Text(), U"cd");

    composition.setSelStart(1);
    composition.setSelLength(2);
    // The glyph letter replaces "bc", and the caret lands just after it at 2 with an empty
    // selection.
    composition.setSelRTF(glyph.TextRTF());
    EXPECT_EQ(textOf(composition), "ałdef");
    EXPECT_EQ(composition.SelStart(), 2);
    EXPECT_EQ(composition.SelLength(), 0);
    EXPECT_EQ(composition.characters()[1].format, glyph.characters()[0].format);

    composition.setSelStart(0);
    composition.setSelLength(1);
    // Plain text is also accepted by setSelRTF and replaces the selected "a".
    composition.setSelRTF("XY");
    EXPECT_EQ(textOf(composition), "XYłdef");
    composition.setSelStart(0);
    composition.setSelLength(2);
    // Pasting an empty string deletes the selection.
    composition.setSelRTF("");
    EXPECT_EQ(textOf(composition), "łdef");
}

// Typed text takes the look of the character before it: a letter typed
// after a red glyph is a red glyph letter, one typed at the start looks like
// the first character, one typed into an empty box takes the default.
TEST_F(RichTextBoxTest, TypedTextTakesTheFormatBeforeIt) {
    composition.setTextRTF("ab");
    composition.setSelStart(2);
    // Sets the letter ł after "ab", giving "abł"; the whole of it is then coloured red, so each
    // format carries red and only the font differs.
    composition.setSelRTF(glyph.TextRTF());
    composition.setSelStart(0);
    composition.setSelLength(3);
    composition.setSelColor(kRed);
    const CharFormat run = composition.characters()[0].format;
    const CharFormat letter = composition.characters()[2].format;
    ASSERT_NE(run, letter);

    composition.setSelStart(3);
    // The inserted text follows ł and so takes ł's format; its \r\n becomes one \n, so four
    // characters go in.
    composition.setSelText(U"y\r\nz");
    composition.setSelStart(0);
    composition.setSelLength(1);
    // Replacing the first character takes the format of the text at the start, so X matches 'a'
    // and not the glyph.
    composition.setSelText(U"X");
    EXPECT_EQ(textOf(composition), "Xbły\nz");
    EXPECT_EQ(composition.SelStart(), 1);
    EXPECT_EQ(composition.SelLength(), 0);
    const std::vector<CharFormat> expected{run, run, letter, letter, letter, letter};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(composition.characters()[i].format, expected[i]) << "character " << i;
    }

    // runBox is still empty here, so there is no character before the caret and the typed letter
    // takes the default format.
    runBox.setSelText(U"q");
    EXPECT_EQ(runBox.characters(), (std::vector<RichChar>{{U'q', runBox.defaultFormat()}}));
}

TEST_F(RichTextBoxTest, AnEmptySelectionGivesAnEmptyDocument) {
    composition.setTextRTF("abc");
    runBox.setTextRTF("xyz");
    // setTextRTF leaves the selection at 0,0, so SelRTF is an empty document and pasting it clears
    // "xyz".
    runBox.setTextRTF(composition.SelRTF());
    EXPECT_TRUE(runBox.characters().empty());
}

TEST_F(RichTextBoxTest, SelectedLineBreaksSurviveSelRtf) {
    composition.setTextRTF("a\nb\n");
    composition.setSelStart(0);
    // "a\nb\n" is four characters, so this selects everything, trailing break included.
    composition.setSelLength(4);
    runBox.setSelRTF(composition.SelRTF());
    EXPECT_EQ(runBox.Text(), U"a\nb\n");
}

TEST_F(RichTextBoxTest, MalformedRtfChangesNothing) {
    composition.setTextRTF("abcdef");
    composition.setSelStart(1);
    composition.setSelLength(2);
    const auto before = composition.characters();
    int calls = 0;
    composition.setChangeListener([&] { ++calls; });
    // An unclosed group and, on the next line, an extra closing brace must both throw before
    // anything is changed.
    EXPECT_THROW(composition.setTextRTF("{\\rtf1 cut {short"), RichTextError);
    EXPECT_THROW(composition.setSelRTF("{\\rtf1 a}}"), RichTextError);
    EXPECT_EQ(composition.characters(), before);
    EXPECT_EQ(composition.SelStart(), 1);
    EXPECT_EQ(composition.SelLength(), 2);
    // No notification is sent for calls that threw.
    EXPECT_EQ(calls, 0);
}

TEST_F(RichTextBoxTest, TheListenerSeesEveryChangeOnceItIsMade) {
    std::vector<std::string> seen;
    composition.setChangeListener([&] {
        seen.push_back(
            textOf(composition) + "|" + std::to_string(composition.SelStart()) + "," +
            std::to_string(composition.SelLength()) + "|" +
            (composition.characters().empty() || !composition.characters()[0].format.colour
                 ? "auto"
                 : "red"));
    });
    // Each call notifies once, after its change. The length 5 shows as 2 once clamped. The first
    // setSelColor still prints "auto" because only character 0's colour is shown, and setSelRTF
    // leaves the caret after "X" at 2.
    composition.setTextRTF("abc");
    composition.setSelStart(1);
    composition.setSelLength(5);
    composition.setSelColor(kRed);
    composition.setSelRTF("X");
    composition.setSelStart(0);
    composition.setSelLength(1);
    composition.setSelColor(kRed);
    composition.setText(U"d");
    EXPECT_EQ(seen, (std::vector<std::string>{"abc|0,0|auto", "abc|1,0|auto", "abc|1,2|auto",
                                              "abc|1,2|auto", "aX|2,0|auto", "aX|0,0|auto",
                                              "aX|0,1|auto", "aX|0,1|red", "d|0,0|auto"}));
}

// Adds a scratch folder for LoadFile tests and a helper that returns the refusal text of a load
// that must fail.
class RichTextBoxFileTest : public RichTextBoxTest {
  protected:
    TempFolder folder;

    // Loads into a box holding "old" and checks that a failure leaves it so.
    std::string loadError(const std::filesystem::path& file) {
        composition.setTextRTF("old");
        try {
            composition.LoadFile(file);
        } catch (const RichTextError& error) {
            EXPECT_EQ(composition.Text(), U"old");
            // The text is checked inside the handler, so every refused load is also shown to leave
            // "old" untouched.
            return error.what();
        }
        // Reaching here means LoadFile accepted a file that had to be refused.
        ADD_FAILURE() << "loaded " << file;
        return {};
    }
};

TEST_F(RichTextBoxFileTest, LoadsAGlyphFile) {
    const auto file = folder.write("44.rtf", kGlyphFile);
    int calls = 0;
    composition.setChangeListener([&] { ++calls; });
    composition.LoadFile(file);
    EXPECT_EQ(composition.characters(), glyph.characters());
    // A whole-file load notifies once, not once per character.
    EXPECT_EQ(calls, 1);
}

TEST_F(RichTextBoxFileTest, RefusesFilesItCannotUseNamingFileAndReason) {
    const auto missing = folder.path() / "missing.rtf";
    std::filesystem::create_directory(folder.path() / "folder.rtf");
    // A pipe must not block the reader.
    ASSERT_EQ(::mkfifo((folder.path() / "pipe.rtf").c_str(), 0600), 0);
    // One byte over the bound, yet well-formed RTF, so size is the only reason to refuse it.
    std::string tooLarge(kRichTextMaxFileBytes + 1, ' ');
    tooLarge.replace(0, 7, "{\\rtf1 ");
    tooLarge.back() = '}';
    struct Case {
        std::filesystem::path file;
        std::string reason;
    };
    const Case cases[] = {
        {missing, "No such file or directory"},
        {folder.path() / "folder.rtf", "it is a folder"},
        {folder.path() / "pipe.rtf", "it is not a file"},
        {folder.write("empty.rtf", ""), "the file is empty"},
        {folder.write("large.rtf", tooLarge), "larger than 1 MiB"},
        {folder.write("plain.rtf", "Zrobi"), "not RTF"},
        {folder.write("short.rtf", kGlyphFile.substr(0, 40)), "cut short"},
        {folder.write("braces.rtf", "{\\rtf1 a}}"), "closing brace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        const std::string message = loadError(c.file);
        // The message must name the file in double quotes as well as give the reason.
        EXPECT_NE(message.find("\"" + c.file.string() + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

TEST_F(RichTextBoxFileTest, LoadsAFileOfTheLargestSize) {
    // Mostly picture data, as large documents are.
    std::string largest = "{\\rtf1 a{\\pict ";
    // Resizing to the bound minus 3 and adding "}b}" gives exactly kRichTextMaxFileBytes bytes, so
    // a file of that size must still load; the picture group's digits add no text, leaving "ab".
    largest.resize(kRichTextMaxFileBytes - 3, '0');
    largest += "}b}";
    composition.LoadFile(folder.write("largest.rtf", largest));
    EXPECT_EQ(composition.Text(), U"ab");
}

}  // namespace
}  // namespace quelvar::platform
