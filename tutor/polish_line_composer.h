#pragma once

#include <string_view>

#include "platform/rich_text/rich_text_box.h"
#include "tutor/glyph_set.h"
#include "tutor/phrase_catalogue.h"

namespace quelvar::tutor {

// Builds a Polish line as formatted text in the composition box Text4, one
// segment after another: each plain run through the run box Text5 (so it
// takes the box's default format), each glyph through the scratch box TT (so
// it keeps its glyph file's formatting).
class PolishLineComposer {
  public:
    PolishLineComposer(platform::RichTextBox& text4, platform::RichTextBox& text5,
                       platform::RichTextBox& tt, const GlyphSet& glyphs)
        : text4_(text4), text5_(text5), tt_(tt), glyphs_(glyphs) {}

    // Afterwards Text4 holds exactly the line and nothing of an earlier one.
    void ComposeLine(const PolishLine& line);

  private:
    void AppendRun(std::string_view run);
    void AppendGlyph(Glyph letter);
    // Appends the whole of source at the end of Text4, formatting included.
    void appendWholeOf(platform::RichTextBox& source);

    platform::RichTextBox& text4_;
    platform::RichTextBox& text5_;
    platform::RichTextBox& tt_;
    const GlyphSet& glyphs_;
};

// Shows the finished composition in the Polish line box: Text2 takes Text4's
// rich text, the whole line turns red and nothing stays selected.
void showComposedLine(const platform::RichTextBox& text4, platform::RichTextBox& text2);

}  // namespace quelvar::tutor
