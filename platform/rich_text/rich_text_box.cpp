/*
 * Models a rich text box as a vector of characters, each carrying its own format, plus a selection
 * given by a start and a length. Every change goes through replaceContent, replaceSelection or an
 * in-place format edit, and ends in changed(), which calls the listener. Input is parsed into a
 * local vector before any member is touched, so a throw from readRtf leaves content and selection
 * as they were. RTF comes in through readRtf, plain text through plainCharacters, and all RTF
 * output comes from writeRtf.
 */
#include "platform/rich_text/rich_text_box.h"

#include <algorithm>

#include "platform/files/whole_file.h"
#include "platform/rich_text/rtf_reader.h"
#include "platform/rich_text/rtf_writer.h"
#include "platform/rich_text/utf8.h"

namespace quelvar::platform {

namespace {

std::string quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

// readWholeFile enforces the size limit. An empty file is turned into a failure as well, so every
// problem produces one message of the same shape naming the file.
std::string readBoundedFile(const std::filesystem::path& hostPath) {
    WholeFile file = readWholeFile(hostPath.string(), kRichTextMaxFileBytes);
    // Only a successful read can be empty; a failed read keeps its own reason.
    if (file.ok() && file.bytes.empty()) {
        file.failure = "the file is empty";
    }
    if (!file.ok()) {
        throw RichTextError("Cannot load rich-text file " + quoted(hostPath) + ": " + file.failure);
    }
    return std::move(file.bytes);
}

// Plain text takes the box's default format; CR LF and lone CR are line
// breaks, as in any text the box is given.
std::vector<RichChar> plainCharacters(std::u32string_view plain, const CharFormat& format) {
    std::vector<RichChar> chars;
    chars.reserve(plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        char32_t c = plain[i];
        if (c == U'\r') {
            if (i + 1 < plain.size() && plain[i + 1] == U'\n') {
                ++i;
            }
            c = U'\n';
        }
        chars.push_back(RichChar{c, format});
    }
    return chars;
}

}  // namespace

RichTextBox::RichTextBox(CharFormat defaultFormat) : defaultFormat_(std::move(defaultFormat)) {}

void RichTextBox::LoadFile(const std::filesystem::path& hostPath) {
    // The whole load works on locals, and the content is replaced only after reading and parsing
    // both succeed.
    const std::string bytes = readBoundedFile(hostPath);
    std::vector<RichChar> chars;
    try {
        // The box's default font name is used for text whose RTF font has no usable name.
        chars = readRtf(bytes, defaultFormat_.fontName);
    } catch (const RichTextError& error) {
        // Parser errors are thrown again with the file named in front of the reason.
        throw RichTextError("Cannot load rich-text file " + quoted(hostPath) + ": " + error.what());
    }
    replaceContent(std::move(chars));
}

std::string RichTextBox::TextRTF() const {
    return writeRtf(chars_);
}

void RichTextBox::setTextRTF(std::string_view rtfOrPlain) {
    replaceContent(parse(rtfOrPlain));
}

// Paragraph breaks appear in the plain text as \n.
std::u32string RichTextBox::Text() const {
    std::u32string text;
    text.reserve(chars_.size());
    for (const RichChar& c : chars_) {
        text += c.ch;
    }
    return text;
}

void RichTextBox::setText(std::u32string_view plain) {
    replaceContent(plainCharacters(plain, defaultFormat_));
}

// Together with setSelLength, this keeps 0 <= start and start + length <= size. SelRTF and
// setSelColor index chars_ without further checks. For example, with 5 characters, a start of 9
// becomes 5 and -3 becomes 0.
void RichTextBox::setSelStart(long start) {
    selStart_ = std::clamp(start, 0L, length());
    selLength_ = 0;
    changed();
}

void RichTextBox::setSelLength(long length) {
    // The bound is what remains after the start. With 8 characters and start 3, a request for 10
    // gives 5, and -1 gives 0.
    selLength_ = std::clamp(length, 0L, this->length() - selStart_);
    changed();
}

std::string RichTextBox::SelRTF() const {
    // The span is valid because the selection never reaches past the end of chars_.
    return writeRtf(std::span(chars_).subspan(selStart_, selLength_));
}

void RichTextBox::setSelRTF(std::string_view rtfOrPlain) {
    replaceSelection(parse(rtfOrPlain));
}

// For example, in "ab" with the caret at 1, typed text takes the format of 'a'. At 0 it takes the
// format of 'a' as well, and in an empty box the default format.
void RichTextBox::setSelText(std::u32string_view typed) {
    CharFormat format = defaultFormat_;
    if (selStart_ > 0) {
        format = chars_[selStart_ - 1].format;
    } else if (!chars_.empty()) {
        format = chars_.front().format;
    }
    replaceSelection(plainCharacters(typed, format));
}

// Only the colour of each selected character changes. An empty selection changes nothing but still
// notifies the listener.
void RichTextBox::setSelColor(std::uint32_t bgr) {
    for (long i = selStart_; i < selStart_ + selLength_; ++i) {
        chars_[i].format.colour = bgr;
    }
    changed();
}

// isRtf tests only the leading signature. The empty string is not RTF, so it decodes to no
// characters and empties the box.
std::vector<RichChar> RichTextBox::parse(std::string_view rtfOrPlain) const {
    if (isRtf(rtfOrPlain)) {
        return readRtf(rtfOrPlain, defaultFormat_.fontName);
    }
    return plainCharacters(decodeUtf8(rtfOrPlain), defaultFormat_);
}

void RichTextBox::replaceContent(std::vector<RichChar> chars) {
    chars_ = std::move(chars);
    selStart_ = 0;
    selLength_ = 0;
    changed();
}

// For example, "hello" with start 1 and length 3, replaced by "XY", gives "hXYo" with start 3 and
// length 0. The insert position is taken from begin() again because the erase invalidates first.
void RichTextBox::replaceSelection(std::vector<RichChar> inserted) {
    const auto first = chars_.begin() + selStart_;
    const auto insertedLength = static_cast<long>(inserted.size());
    chars_.erase(first, first + selLength_);
    chars_.insert(chars_.begin() + selStart_, std::make_move_iterator(inserted.begin()),
                  std::make_move_iterator(inserted.end()));
    selStart_ += insertedLength;
    selLength_ = 0;
    changed();
}

// No listener set means no call.
void RichTextBox::changed() {
    if (listener_) {
        listener_();
    }
}

}  // namespace quelvar::platform
