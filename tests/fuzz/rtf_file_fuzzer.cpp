// A rich-text file loaded into a box, as the tutor loads its glyph files: it
// is either loaded or refused with RichTextError, and a refused file leaves
// the box as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rich_text/rich_text_box.h"

using quelvar::platform::RichTextBox;
using quelvar::platform::RichTextError;

namespace {

const std::filesystem::path& scratchFile() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("quelvar-rtf-fuzz-" + std::to_string(getpid()) + ".rtf");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream file(scratchFile(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    RichTextBox box;
    box.setTextRTF("before");
    try {
        box.LoadFile(scratchFile());
    } catch (const RichTextError&) {
        if (box.Text() != U"before") {
            std::abort();
        }
    }
    std::filesystem::remove(scratchFile());
    return 0;
}
