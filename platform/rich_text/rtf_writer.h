#pragma once

#include <span>
#include <string>

#include "platform/rich_text/rich_text_box.h"

namespace quelvar::platform {

// Writes characters as one standard RTF document: a font table entry per
// distinct font name and character set, a colour table when any character
// has a colour, then the runs. A character its font's code page has is
// written as \'hh in that page, any other as \uN with a \'3f ("?") fallback.
// Sizes go up to the next half point, as RTF has no finer unit. A last line
// break gets a second \par, since readers take the final one to close the
// document.
std::string writeRtf(std::span<const RichChar> chars);

}  // namespace quelvar::platform
