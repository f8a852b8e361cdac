#pragma once

#include <array>
#include <optional>
#include <utility>

namespace quelvar::platform {

// A Windows single-byte code page, as RTF uses them for \'hh escapes: ASCII
// below 0x80 and a table of 128 characters above.
class CodePage {
  public:
    // The code page with that number, or nullptr when we hold no table for it
    // (multi-byte pages such as 932 among them).
    static const CodePage* find(int number);
    // The code page that a font's \fcharset stands for (238 gives 1250), or
    // nullptr for a character set without one of our tables.
    static const CodePage* forCharset(int charset);
    // The \fcharset that stands for a code page (1250 gives 238); 0 (Western)
    // for a page no character set names.
    static int charsetFor(int codePageNumber);

    int number() const { return number_; }
    // U+FFFD for a byte that the page leaves undefined.
    char32_t decode(unsigned char byte) const;
    // The byte that stands for ch, if the page has it.
    std::optional<unsigned char> encode(char32_t ch) const;

    using HighHalf = std::array<char16_t, 128>;
    CodePage(int number, const HighHalf& high);

  private:
    int number_;
    const HighHalf* high_;
    // (character, byte) for every defined byte above 0x7F, sorted by character.
    std::array<std::pair<char16_t, unsigned char>, 128> reverse_{};
    int reverseCount_ = 0;
};

}  // namespace quelvar::platform
