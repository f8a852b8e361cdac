#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quelvar::platform {

// How one character looks. Sizes are in points; RTF can only say half points,
// so a size such as 8.25 is written as the nearest half point above it.
struct CharFormat {
    std::string fontName = "Arial";
    double pointSize = 8.25;
    int weight = 700;  // 400 normal, 700 bold
    int charset = 0;   // RTF \fcharset: 0 Western (code page 1252), 238 Central European (1250)
    bool italic = false;
    bool underline = false;
    std::optional<std::uint32_t> colour;  // 0x00BBGGRR; none means the automatic text colour

    bool operator==(const CharFormat&) const = default;
};

struct RichChar {
    char32_t ch;  // a paragraph break is U'\n'
    CharFormat format;

    bool operator==(const RichChar&) const = default;
};

// A file or string that cannot be read as rich text; what() says why (and
// names the file, for LoadFile).
class RichTextError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// LoadFile refuses larger files: a glyph file is a few hundred bytes, and
// each character of a document costs its format in memory.
inline constexpr std::size_t kRichTextMaxFileBytes = std::size_t{1} << 20;

// The model of one rich text box: its characters, its default character
// format and its selection, with the operations the programs use. Positions
// and lengths count characters of the plain text.
class RichTextBox {
  public:
    explicit RichTextBox(CharFormat defaultFormat = CharFormat{});

    // Replaces the content with the rich-text file at hostPath. On failure the
    // content is left as it was and RichTextError names the file and the reason
    // (missing, unreadable, empty, too large, not RTF, malformed).
    void LoadFile(const std::filesystem::path& hostPath);

    // The whole content as one RTF document.
    std::string TextRTF() const;
    // Replaces the whole content: an RTF document keeps its formatting; any
    // other string (UTF-8) becomes plain text in the default format; the empty
    // string empties the box. Malformed RTF throws RichTextError and changes nothing.
    // The selection goes back to the start, empty, as after LoadFile and setText.
    void setTextRTF(std::string_view rtfOrPlain);

    std::u32string Text() const;
    void setText(std::u32string_view plain);  // in the default format

    long SelStart() const { return selStart_; }
    long SelLength() const { return selLength_; }
    // Both clamp to the text: a start past the end goes to the end, a length
    // past the end ends the selection at the end, negative values count as 0.
    // Moving the start empties the selection, as the control does.
    void setSelStart(long start);
    void setSelLength(long length);

    // The selected characters as an RTF document.
    std::string SelRTF() const;
    // Replaces the selection with the RTF content (or plain text, as for
    // setTextRTF); the caret then stands after what was inserted.
    void setSelRTF(std::string_view rtfOrPlain);
    // Replaces the selection with plain text in the format of the character
    // before it (of the first character at the start of the box, the default
    // format in an empty box), as typing does; the caret then stands after it.
    void setSelText(std::u32string_view typed);
    // Gives every selected character the colour 0x00BBGGRR.
    void setSelColor(std::uint32_t bgr);

    const std::vector<RichChar>& characters() const { return chars_; }
    const CharFormat& defaultFormat() const { return defaultFormat_; }

    // Called after every operation that changes content or selection, once it
    // has succeeded (a view redraws); never after one that threw.
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

  private:
    long length() const { return static_cast<long>(chars_.size()); }
    std::vector<RichChar> parse(std::string_view rtfOrPlain) const;
    void replaceContent(std::vector<RichChar> chars);
    void replaceSelection(std::vector<RichChar> inserted);
    void changed();

    CharFormat defaultFormat_;
    std::vector<RichChar> chars_;
    long selStart_ = 0;
    long selLength_ = 0;
    std::function<void()> listener_;
};

}  // namespace quelvar::platform
