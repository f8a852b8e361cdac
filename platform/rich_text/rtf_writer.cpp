/*
 * Turns formatted characters into one RTF document in two passes. The first pass splits the
 * characters into runs of equal format, numbering each distinct font name and character set pair
 * and each distinct colour in the order first seen. The second pass writes the header, the font
 * and colour tables, and then each run. Before a run it writes only the control words whose value
 * differs from the run before it. RtfText escapes the characters and tracks when a control word
 * still needs a blank before a plain character.
 */
#include "platform/rich_text/rtf_writer.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/rich_text/code_page.h"
#include "platform/rich_text/utf8.h"

namespace quelvar::platform {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
// The largest size written, 1638 points; any larger size is clamped to it.
constexpr int kMaxHalfPoints = 3276;

// RTF sizes are whole half points: a size between two goes up to the next,
// as the system control writes 8.25 points as \fs17.
int halfPointsOf(double points) {
    // The small epsilon keeps a product that lands a hair above a whole number from going up a
    // step: 12 points gives 24, not 25, while 8.25 gives ceil(16.5) = 17.
    const double half = std::ceil(points * 2.0 - 1e-9);
    // Written as a negated comparison so that NaN, zero and negative sizes all become the smallest
    // size, one half point.
    if (!(half >= 1.0)) {
        return 1;
    }
    return half > kMaxHalfPoints ? kMaxHalfPoints : static_cast<int>(half);
}

// Appends RTF text, remembering whether the last control word still needs
// its delimiting blank before a plain character follows.
class RtfText {
  public:
    // Keeps a reference only, so the string must outlive this writer.
    explicit RtfText(std::string& out) : out_(out) {}

    void word(std::string_view name) {
        out_ += '\\';
        out_ += name;
        // Any character that could extend the name or its number, a letter, digit, hyphen or
        // blank, would be read as part of this control word.
        needsDelimiter_ = true;
    }

    void word(std::string_view name, int parameter) {
        word(name);
        out_ += std::to_string(parameter);
    }

    // For structural text such as braces and semicolons, which end a control word by themselves,
    // so no blank is owed afterwards.
    void raw(std::string_view text) {
        out_ += text;
        needsDelimiter_ = false;
    }

    // One character in the code page of its font (nullptr: a character set
    // we hold no page for, so only ASCII goes as a byte).
    void character(char32_t c, const CodePage* page) {
        if (c == U'\n') {
            word("par");
        } else if (c == U'\t') {
            word("tab");
        } else if (c >= 0x20 && c < 0x7F) {
            // Without the blank, "\f0" followed by "1" would read back as font 1.
            if (needsDelimiter_) {
                out_ += ' ';
                needsDelimiter_ = false;
            }
            // RTF's three special characters are made literal with a backslash.
            if (c == U'\\' || c == U'{' || c == U'}') {
                out_ += '\\';
            }
            out_ += static_cast<char>(c);
        } else if (const auto byte = c < 0x80 ? std::optional(static_cast<unsigned char>(c))
                                     : page != nullptr ? page->encode(c)
                                                       : std::nullopt) {
            // Reached for control characters below 0x20 other than tab and newline, for DEL, and
            // for anything the font's code page can encode; each goes as one \'hh byte.
            hexByte(*byte);
        } else {
            // Only characters that no byte can carry reach this branch.
            unicode(c);
        }
    }

    void hexByte(unsigned char byte) {
        out_ += "\\'";
        out_ += kHexDigits[byte >> 4];
        out_ += kHexDigits[byte & 0x0F];
        needsDelimiter_ = false;
    }

  private:
    // \uN counts in signed 16-bit units, so characters past U+FFFF go as a
    // surrogate pair. Each unit carries a \'3f fallback for readers without
    // Unicode (the default \uc1 skips exactly that one byte).
    void unicode(char32_t c) {
        // Values past Unicode and lone surrogate values cannot be written as units, so they become
        // U+FFFD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = 0xFFFD;
        }
        if (c > 0xFFFF) {
            // For U+1F600, c - 0x10000 is 0xF600, which gives the units 0xD83D and 0xDE00.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }

    void unit(char32_t u) {
        out_ += "\\u";
        out_ += std::to_string(u > 0x7FFF ? static_cast<int>(u) - 0x10000 : static_cast<int>(u));
        hexByte('?');
    }

    std::string& out_;
    bool needsDelimiter_ = false;
};

// A half-open range [begin, end) of characters sharing one format, with its font and colour table
// indices.
struct Run {
    std::size_t begin;
    std::size_t end;
    int font;
    int colour;  // index in the colour table; 0 is the automatic colour
};

}  // namespace

std::string writeRtf(std::span<const RichChar> chars) {
    using FontKey = std::pair<std::string, int>;  // name and character set
    std::vector<FontKey> fonts;
    std::map<FontKey, int> fontIndex;
    std::vector<std::uint32_t> colours;
    std::map<std::uint32_t, int> colourIndex;
    std::vector<Run> runs;
    // Each pass takes the longest stretch whose formats compare equal to the first one in it.
    for (std::size_t begin = 0; begin < chars.size();) {
        const CharFormat& format = chars[begin].format;
        std::size_t end = begin + 1;
        while (end < chars.size() && chars[end].format == format) {
            ++end;
        }
        // try_emplace gives a new key the next free index, so table order is first-seen order; a
        // name seen again with another character set gets its own entry.
        const auto [font, newFont] = fontIndex.try_emplace(FontKey(format.fontName, format.charset),
                                                           static_cast<int>(fonts.size()));
        if (newFont) {
            fonts.push_back(font->first);
        }
        int colour = 0;
        if (format.colour) {
            const auto [entry, newColour] =
                colourIndex.try_emplace(*format.colour, static_cast<int>(colours.size()) + 1);
            if (newColour) {
                colours.push_back(*format.colour);
            }
            colour = entry->second;
        }
        runs.push_back(Run{begin, end, font->second, colour});
        begin = end;
    }

    std::string out;
    // Only a size estimate to limit reallocation; the output may grow past it.
    out.reserve(96 + 40 * fonts.size() + 24 * colours.size() + 16 * runs.size() + 2 * chars.size());
    RtfText rtf(out);
    // \deff0 makes the first font table entry the default font.
    rtf.raw("{\\rtf1\\ansi\\ansicpg1252\\deff0");
    if (!fonts.empty()) {
        rtf.raw("{\\fonttbl");
        for (std::size_t i = 0; i < fonts.size(); ++i) {
            const auto& [name, charset] = fonts[i];
            const CodePage* page = CodePage::forCharset(charset);
            rtf.raw("{");
            rtf.word("f", static_cast<int>(i));
            rtf.word("fnil");
            rtf.word("fcharset", charset);
            for (const char32_t c : decodeUtf8(name)) {
                if (c == U';') {
                    rtf.hexByte(';');  // a plain ';' would end the entry
                } else {
                    rtf.character(c, page);
                }
            }
            rtf.raw(";}");
        }
        rtf.raw("}");
    }
    if (!colours.empty()) {
        // The lone ';' is the empty first entry, the automatic colour that index 0 refers to.
        rtf.raw("{\\colortbl ;");
        for (const std::uint32_t bgr : colours) {
            // The colour keeps red in its low byte, so 0x0000FF writes \red255\green0\blue0.
            rtf.word("red", static_cast<int>(bgr & 0xFF));
            rtf.word("green", static_cast<int>((bgr >> 8) & 0xFF));
            rtf.word("blue", static_cast<int>((bgr >> 16) & 0xFF));
            rtf.raw(";");
        }
        rtf.raw("}");
    }

    const Run* previous = nullptr;
    int previousHalfPoints = 0;
    for (const Run& run : runs) {
        const CharFormat& format = chars[run.begin].format;
        const int halfPoints = halfPointsOf(format.pointSize);
        // Weights of 600 and above are written as bold; RTF has no finer weights.
        const bool bold = format.weight >= 600;
        const CharFormat* before = previous ? &chars[previous->begin].format : nullptr;
        const bool boldBefore = before != nullptr && before->weight >= 600;
        // The first run always states its font and size; later runs state them only when they
        // change.
        if (before == nullptr || run.font != previous->font) {
            rtf.word("f", run.font);
        }
        if (before == nullptr || halfPoints != previousHalfPoints) {
            rtf.word("fs", halfPoints);
        }
        if (bold != boldBefore) {
            rtf.word(bold ? "b" : "b0");
        }
        if (format.italic != (before != nullptr && before->italic)) {
            rtf.word(format.italic ? "i" : "i0");
        }
        if (format.underline != (before != nullptr && before->underline)) {
            rtf.word(format.underline ? "ul" : "ulnone");
        }
        // Before the first run the colour counts as automatic, so a first run with colour 0 writes
        // no \cf.
        if (run.colour != (previous != nullptr ? previous->colour : 0)) {
            rtf.word("cf", run.colour);
        }
        const CodePage* page = CodePage::forCharset(format.charset);
        for (std::size_t i = run.begin; i < run.end; ++i) {
            rtf.character(chars[i].ch, page);
        }
        // Points into runs, which no longer changes, so the pointer stays valid.
        previous = &run;
        previousHalfPoints = halfPoints;
    }
    // character() has already written \par for this newline; this second one is the mark that
    // readers drop.
    if (!chars.empty() && chars.back().ch == U'\n') {
        rtf.word("par");  // the mark that closes the document
    }
    rtf.raw("}");
    return out;
}

}  // namespace quelvar::platform
