#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/rich_text/rich_text_box.h"
#include "tutor/phrase_catalogue.h"

namespace quelvar::tutor {

// One glyph box and the file it is loaded from. The digit d is the letter's
// place among ą ć ę ł ń ó ś ź ż; one digit names the capital, two the small letter.
struct GlyphFile {
    Glyph glyph;
    const char* boxName;   // "T1" .. "T9", "T11" .. "T99"
    const char* fileName;  // "\1.rtf" .. "\99.rtf", appended to the program folder
};

// The 18 entries in box order: T1 .. T9, then T11 .. T99.
const std::array<GlyphFile, kGlyphCount>& glyphFiles();

// The boxes that hold the 18 glyphs for as long as the program runs.
class GlyphSet {
  public:
    using Boxes = std::array<platform::RichTextBox*, kGlyphCount>;
    // Turns a Windows path into the host path to open.
    using HostPathOf = std::function<std::filesystem::path(const std::string& windowsPath)>;

    explicit GlyphSet(Boxes boxesInBoxOrder) : boxes_(boxesInBoxOrder) {}

    // Loads every box, in box order, from programFolder followed directly by
    // its file name. Stops at the first file that cannot be loaded and
    // throws its RichTextError.
    void load(std::string_view programFolder, const HostPathOf& hostPathOf);

    const platform::RichTextBox& box(Glyph glyph) const {
        return *boxes_[static_cast<std::size_t>(glyph)];
    }

  private:
    Boxes boxes_;
};

}  // namespace quelvar::tutor
