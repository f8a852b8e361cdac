#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/rich_text/rich_text_box.h"

namespace quelvar::platform {

// Bounds that keep a hostile document from costing unbounded time or memory.
inline constexpr int kRtfMaxGroupDepth = 512;
inline constexpr int kRtfMaxFonts = 10000;
// The platform's face names hold no more characters; the rest of a longer
// name is dropped. Every character keeps a copy of its font's name, so an
// unbounded name would cost memory per character.
inline constexpr int kRtfMaxFontNameLength = 31;

// Whether bytes start as every RTF document does, with "{\rtf".
bool isRtf(std::string_view bytes);

// Reads a whole RTF document into characters, with RTF's defaults where it
// says nothing (its \deff font, 12 points, regular weight, automatic colour).
// Characters whose font the document does not name get fallbackFontName.
// A paragraph mark that only closes the document (the \par that word
// processors write after the last paragraph) is not part of the text.
// Anything that is not one whole, sane RTF document throws RichTextError
// saying why and at which byte.
std::vector<RichChar> readRtf(std::string_view bytes, std::string_view fallbackFontName = "Arial");

inline std::vector<RichChar> readRtf(std::span<const std::uint8_t> bytes,
                                     std::string_view fallbackFontName = "Arial") {
    return readRtf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                   fallbackFontName);
}

}  // namespace quelvar::platform
