// Rich text put into a box as a whole and as a selection: it is either read
// or refused with RichTextError, and what is read writes out to RTF that reads
// back to the same text, and from then on to the same characters (the first
// writing may round a size to the half point RTF can say).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/rich_text/rich_text_box.h"

using quelvar::platform::RichTextBox;
using quelvar::platform::RichTextError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    RichTextBox box;
    try {
        box.setTextRTF(input);
    } catch (const RichTextError&) {
        return 0;
    }
    RichTextBox once;
    once.setTextRTF(box.TextRTF());
    RichTextBox twice;
    twice.setTextRTF(once.TextRTF());
    if (once.Text() != box.Text() || twice.characters() != once.characters()) {
        std::abort();
    }

    // Appended at the end of a line, as the composer does.
    RichTextBox line;
    line.setTextRTF("Zrobi");
    line.setSelStart(static_cast<long>(line.Text().size()));
    box.setSelStart(0);
    box.setSelLength(static_cast<long>(box.Text().size()));
    line.setSelRTF(box.SelRTF());
    if (line.Text() != U"Zrobi" + box.Text()) {
        std::abort();
    }
    return 0;
}
