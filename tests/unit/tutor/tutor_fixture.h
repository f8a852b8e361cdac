#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "platform/rich_text/rich_text_box.h"
#include "tutor/glyph_set.h"
#include "tutor/polish_line_composer.h"

namespace quelvar::tutor::testing {

// The boxes of the tutor window without the window, the glyph set loaded
// from the repository's glyph files.
struct ComposerBoxes {
    std::array<platform::RichTextBox, kGlyphCount> glyphBoxes;
    platform::RichTextBox text4, text5, tt, text2;
    GlyphSet glyphs{boxPointers()};
    PolishLineComposer composer{text4, text5, tt, glyphs};

    ComposerBoxes() {
        // The program folder is a Windows path; here it stands for the
        // repository's glyph folder.
        glyphs.load("C:\\Quelvar", [](const std::string& windowsPath) {
            const std::string name = windowsPath.substr(windowsPath.rfind('\\') + 1);
            return std::filesystem::path(QUELVAR_GLYPH_DIR) / name;
        });
    }

  private:
    GlyphSet::Boxes boxPointers() {
        GlyphSet::Boxes pointers{};
        for (std::size_t i = 0; i < pointers.size(); ++i) {
            pointers[i] = &glyphBoxes[i];
        }
        return pointers;
    }
};

}  // namespace quelvar::tutor::testing
