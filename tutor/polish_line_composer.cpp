#include "tutor/polish_line_composer.h"

#include "tutor/tutor_colours.h"

namespace quelvar::tutor {

void PolishLineComposer::ComposeLine(const PolishLine& line) {
    text4_.setTextRTF("");
    text5_.setTextRTF("");
    for (const LineSegment& segment : line) {
        if (segment.isGlyph()) {
            AppendGlyph(segment.glyph());
        } else {
            AppendRun(segment.run());
        }
    }
}

void PolishLineComposer::AppendRun(std::string_view run) {
    // Plain text put as rich text takes the run box's default format.
    text5_.setTextRTF(run);
    appendWholeOf(text5_);
}

void PolishLineComposer::AppendGlyph(Glyph letter) {
    tt_.setTextRTF(glyphs_.box(letter).TextRTF());
    appendWholeOf(tt_);
}

void PolishLineComposer::appendWholeOf(platform::RichTextBox& source) {
    // The caret goes to the end by the plain-text length, whatever formatting
    // came before, so each segment lands after everything appended so far.
    text4_.setSelStart(static_cast<long>(text4_.Text().size()));
    text4_.setSelLength(0);
    source.setSelStart(0);
    source.setSelLength(static_cast<long>(source.Text().size()));
    text4_.setSelRTF(source.SelRTF());
}

void showComposedLine(const platform::RichTextBox& text4, platform::RichTextBox& text2) {
    text2.setTextRTF(text4.TextRTF());
    text2.setSelStart(0);
    // The rich-text string is longer than the text it describes; the box
    // ends the selection at the end of the text.
    text2.setSelLength(static_cast<long>(text2.TextRTF().size()));
    text2.setSelColor(kRed);
    text2.setSelLength(0);
}

}  // namespace quelvar::tutor
