/*
 * Encodes and decodes shell link (shortcut) files, covering only a target path, working folder,
 * icon location, icon index and show command. ByteWriter builds the little-endian bytes that
 * encodeShellLink lays out: a fixed 0x4C-byte header, an optional LinkInfo carrying the target,
 * counted UTF-16 strings, and a terminal block. decodeShellLink checks the header and then walks
 * the optional parts in the order the flags dictate. Its ByteReader throws ShellLinkError on any
 * read past the data. Parts it does not keep are read only to step past them. The text helpers
 * move between UTF-8, UTF-16 and single-byte ANSI.
 */
#include "platform/shell/shell_link.h"

#include <algorithm>
#include <array>
#include <limits>

namespace quelvar::platform {

namespace {

// The header's own size is also its first field, which decodeShellLink checks.
constexpr std::uint32_t kHeaderSize = 0x4C;
// Comes right after the size field; decodeShellLink refuses any file without it.
constexpr std::array<std::uint8_t, 16> kLinkClassId = {
    0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Where the header keeps what we read and write.
constexpr std::size_t kFlagsAt = 0x14;
// The flags sit at 0x14, right after the 4-byte size and the 16-byte class identifier.
constexpr std::size_t kIconIndexAt = 0x38;
constexpr std::size_t kShowCommandAt = 0x3C;

// Link flags: which parts follow the header.
constexpr std::uint32_t kHasLinkTargetIdList = 0x01;
constexpr std::uint32_t kHasLinkInfo = 0x02;
constexpr std::uint32_t kHasName = 0x04;
constexpr std::uint32_t kHasRelativePath = 0x08;
constexpr std::uint32_t kHasWorkingDir = 0x10;
constexpr std::uint32_t kHasArguments = 0x20;
constexpr std::uint32_t kHasIconLocation = 0x40;
// When set, the counted strings after LinkInfo are UTF-16 rather than ANSI. encodeShellLink always
// sets it.
constexpr std::uint32_t kIsUnicode = 0x80;

// LinkInfo: a header of 0x1C bytes, or 0x24 with the Unicode offsets.
constexpr std::uint32_t kLinkInfoHeaderSize = 0x1C;
constexpr std::uint32_t kLinkInfoUnicodeHeaderSize = 0x24;
// The LinkInfo flag saying a volume ID and a local base path are present.
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x01;
// The drive type recorded in the volume ID.
constexpr std::uint32_t kDriveFixed = 3;
// A volume ID's fixed part is its size, drive type, serial number and label offset, 4 bytes each.
constexpr std::uint32_t kVolumeIdHeaderSize = 0x10;

constexpr char32_t kReplacementCharacter = 0xFFFD;

// ---- text -----------------------------------------------------------------

std::u32string decodeUtf8(const std::string& text) {
    std::u32string codePoints;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Continuation bytes (10xxxxxx) and leads from 0xF8 up get length 0, which is invalid.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        char32_t codePoint = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        // A sequence cut off by the end of the text is invalid.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Rejects overlong forms: C0 80 decodes to 0, below the 0x80 that a two-byte form needs,
        // so it is replaced. The entry for length 0 is never the deciding test, since valid is
        // already false.
        constexpr std::array<char32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && codePoint >= kSmallest[length] && codePoint <= 0x10FFFF &&
                (codePoint < 0xD800 || codePoint > 0xDFFF);
        codePoints += valid ? codePoint : kReplacementCharacter;
        // On failure only the lead byte is consumed, so each byte after it is examined again.
        // Every bad byte yields exactly one U+FFFD, and a valid sequence after a bad lead still
        // decodes.
        i += valid ? length : 1;
    }
    return codePoints;
}

// Does no range or surrogate check; the callers here pass only decoded code points, non-surrogate
// UTF-16 units, or byte values.
void appendUtf8(std::string& text, char32_t codePoint) {
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (codePoint >> 18));
        text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::u16string toUtf16(const std::string& text) {
    std::u16string units;
    for (const char32_t codePoint : decodeUtf8(text)) {
        // Code points from U+10000 become a surrogate pair: U+1F600 gives 0xD83D 0xDE00.
        if (codePoint < 0x10000) {
            units += static_cast<char16_t>(codePoint);
        } else {
            units += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
    }
    return units;
}

std::string fromUtf16(const std::u16string& units) {
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // A high surrogate followed by a low one joins into one code point; 0xD83D 0xDE00 gives
        // back U+1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            appendUtf8(text, kReplacementCharacter);
        } else {
            appendUtf8(text, unit);
        }
    }
    return text;
}

// The system code page's bytes, read as Latin-1, which agrees with it for
// every letter a path is likely to hold.
std::string fromAnsi(const std::string& bytes) {
    std::string text;
    for (const char byte : bytes) {
        // Each byte maps to the code point of the same value, so bytes 0x80 to 0xFF become two
        // UTF-8 bytes.
        appendUtf8(text, static_cast<unsigned char>(byte));
    }
    return text;
}

bool isAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The ANSI form of a text, with '?' for what ASCII lacks, as the system
// writes it beside the Unicode form.
std::string toAnsi(const std::string& text) {
    std::string bytes;
    for (const char32_t codePoint : decodeUtf8(text)) {
        // One '?' per code point, not per UTF-8 byte, so "é" becomes a single "?".
        bytes += codePoint < 0x80 ? static_cast<char>(codePoint) : '?';
    }
    return bytes;
}

// ---- writing --------------------------------------------------------------

class ByteWriter {
  public:
    // Writes everything little-endian; size() gives the offset of the next byte, used to mark
    // where a part starts.
    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

    void u16(std::uint16_t value) {
        bytes_.push_back(static_cast<std::uint8_t>(value));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void bytes(std::span<const std::uint8_t> values) {
        bytes_.insert(bytes_.end(), values.begin(), values.end());
    }
    void ansiz(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        bytes_.push_back(0);
    }
    void utf16(const std::u16string& units) {
        for (const char16_t unit : units) {
            u16(unit);
        }
    }
    // Overwrites four bytes that were already written, to fill in a size once it is known.
    void putU32(std::size_t at, std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_[at++] = static_cast<std::uint8_t>(value >> shift);
        }
    }

  private:
    std::vector<std::uint8_t> bytes_;
};

// A LinkInfo whose volume is a fixed drive without label and whose local
// base path is the whole target; the Unicode offsets are added only when
// the target needs them.
void writeLinkInfo(ByteWriter& out, const std::string& target) {
    // An ASCII target uses the short 0x1C-byte header, whose ANSI path alone carries it.
    const bool unicode = !isAscii(target);
    const std::size_t start = out.size();
    const std::uint32_t headerSize = unicode ? kLinkInfoUnicodeHeaderSize : kLinkInfoHeaderSize;
    const std::string ansi = toAnsi(target);
    // The volume ID's fixed part plus one zero byte for its empty label.
    const std::uint32_t volumeIdSize = kVolumeIdHeaderSize + 1;
    const std::uint32_t localBasePathAt = headerSize + volumeIdSize;
    // Offsets count from the start of LinkInfo. For the ASCII target "C:\x", the path sits at 28 +
    // 17 = 45 and the suffix at 45 + 5 = 50, making the LinkInfo 51 bytes long.
    const auto commonPathSuffixAt = static_cast<std::uint32_t>(localBasePathAt + ansi.size() + 1);

    out.u32(0);  // the size, once known
    out.u32(headerSize);
    out.u32(kVolumeIdAndLocalBasePath);
    out.u32(headerSize);  // the volume ID follows the header
    out.u32(localBasePathAt);
    out.u32(0);  // no network location
    out.u32(commonPathSuffixAt);
    const std::u16string wide = toUtf16(target);
    if (unicode) {
        // The wide path follows the one-byte empty ANSI suffix, and the wide suffix follows the
        // wide path and its zero unit.
        const std::uint32_t wideBasePathAt = commonPathSuffixAt + 1;
        out.u32(wideBasePathAt);
        out.u32(static_cast<std::uint32_t>(wideBasePathAt + 2 * (wide.size() + 1)));
    }
    out.u32(volumeIdSize);
    out.u32(kDriveFixed);
    out.u32(0);  // serial number
    // The label offset, counted from the volume ID's start, points just past its fixed part.
    out.u32(kVolumeIdHeaderSize);
    out.ansiz("");  // volume label
    out.ansiz(ansi);
    out.ansiz("");  // common path suffix
    if (unicode) {
        out.utf16(wide);
        out.u16(0);
        out.u16(0);  // common path suffix
    }
    // Back-patches the size field written first with the LinkInfo's full length.
    out.putU32(start, static_cast<std::uint32_t>(out.size() - start));
}

// The string is stored as a UTF-16 unit count followed by the units, with no terminator. A count
// that does not fit in 16 bits throws, naming the part as what.
void writeString(ByteWriter& out, const std::string& text, const char* what) {
    const std::u16string units = toUtf16(text);
    if (units.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw ShellLinkError(std::string("the ") + what + " is too long for a shell link.");
    }
    out.u16(static_cast<std::uint16_t>(units.size()));
    out.utf16(units);
}

// ---- reading --------------------------------------------------------------

class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }

    // Reads little-endian values at absolute offsets and does not advance; each read throws
    // through need() when it would pass the end.
    std::uint16_t u16(std::size_t at) const {
        need(at, 2);
        return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
    }
    std::uint32_t u32(std::size_t at) const {
        need(at, 4);
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) {
            value = value << 8 | bytes_[at + i];
        }
        return value;
    }
    // A text that ends with a zero byte before the limit.
    std::string ansiz(std::size_t at, std::size_t limit) const {
        std::string text;
        for (;; ++at) {
            // The end of the data is checked before the limit, so data that runs out is reported
            // as cut short.
            need(at, 1);
            if (at >= limit) {
                throw ShellLinkError("a path in its LinkInfo has no end.");
            }
            if (bytes_[at] == 0) {
                return text;
            }
            text += static_cast<char>(bytes_[at]);
        }
    }
    // A UTF-16 text that ends with a zero unit before the limit.
    std::u16string utf16z(std::size_t at, std::size_t limit) const {
        std::u16string units;
        for (;; at += 2) {
            // The limit is checked before each unit is read, so a unit straddling the limit is
            // refused.
            if (at + 2 > limit) {
                throw ShellLinkError("a path in its LinkInfo has no end.");
            }
            const std::uint16_t unit = u16(at);
            if (unit == 0) {
                return units;
            }
            units += static_cast<char16_t>(unit);
        }
    }
    // The whole range is checked once up front, before any unit is read.
    std::u16string utf16(std::size_t at, std::size_t count) const {
        need(at, 2 * count);
        std::u16string units;
        for (std::size_t i = 0; i < count; ++i) {
            units += static_cast<char16_t>(u16(at + 2 * i));
        }
        return units;
    }
    std::string ansi(std::size_t at, std::size_t count) const {
        need(at, count);
        return std::string(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes_.begin() + static_cast<std::ptrdiff_t>(at + count));
    }
    // Returns false rather than throwing when the data is too short.
    bool startsWith(std::size_t at, std::span<const std::uint8_t> expected) const {
        return at + expected.size() <= bytes_.size() &&
               std::equal(expected.begin(), expected.end(), bytes_.begin() + at);
    }

  private:
    void need(std::size_t at, std::size_t count) const {
        // Written as count > size - at, after at is known to be in range, so a huge count cannot
        // wrap the sum.
        if (at > bytes_.size() || count > bytes_.size() - at) {
            throw ShellLinkError("it is cut short.");
        }
    }

    std::span<const std::uint8_t> bytes_;
};

std::string readTarget(const ByteReader& in, std::size_t start) {
    // start is the LinkInfo's offset in the file; every offset read inside it counts from there.
    const std::uint32_t size = in.u32(start);
    const std::uint32_t headerSize = in.u32(start + 4);
    // A size below the short header, or a header larger than the whole LinkInfo, cannot be laid
    // out.
    if (size < kLinkInfoHeaderSize || headerSize < kLinkInfoHeaderSize || headerSize > size) {
        throw ShellLinkError("its LinkInfo has an impossible size.");
    }
    if (start + size > in.size()) {
        throw ShellLinkError("it is cut short.");
    }
    const std::size_t end = start + size;
    if ((in.u32(start + 8) & kVolumeIdAndLocalBasePath) == 0) {
        return {};  // only a network location, which this platform has not
    }
    // The Unicode offsets at 0x1C and 0x20 exist only in a header of at least 0x24 bytes. A zero
    // offset there falls back to the ANSI field at 0x10 or 0x18.
    const bool unicode = headerSize >= kLinkInfoUnicodeHeaderSize;
    const std::uint32_t wideBasePathAt = unicode ? in.u32(start + 0x1C) : 0;
    const std::uint32_t wideSuffixAt = unicode ? in.u32(start + 0x20) : 0;
    const std::string basePath = wideBasePathAt != 0
                                     ? fromUtf16(in.utf16z(start + wideBasePathAt, end))
                                     : fromAnsi(in.ansiz(start + in.u32(start + 0x10), end));
    const std::string suffix = wideSuffixAt != 0
                                   ? fromUtf16(in.utf16z(start + wideSuffixAt, end))
                                   : fromAnsi(in.ansiz(start + in.u32(start + 0x18), end));
    // The target is the base path followed by the common path suffix, both bounded by the
    // LinkInfo's end.
    return basePath + suffix;
}

}  // namespace

std::vector<std::uint8_t> encodeShellLink(const ShellLink& link) {
    // A part is flagged only when its field is non-empty, and an empty target leaves out LinkInfo
    // altogether.
    std::uint32_t flags = kIsUnicode;
    if (!link.targetPath.empty()) {
        flags |= kHasLinkInfo;
    }
    if (!link.workingDirectory.empty()) {
        flags |= kHasWorkingDir;
    }
    if (!link.iconLocation.empty()) {
        flags |= kHasIconLocation;
    }

    ByteWriter out;
    out.u32(kHeaderSize);
    out.bytes(kLinkClassId);
    out.u32(flags);
    // Writes 32 zero bytes, from the end of the flags at 0x18 to the icon index at 0x38.
    out.zeros(kIconIndexAt - out.size());  // no attributes, times or size of the target
    // A negative index is stored as its two's complement and read back by the cast in
    // decodeShellLink.
    out.u32(static_cast<std::uint32_t>(link.iconIndex));
    out.u32(link.showCommand);
    // The last 12 bytes of the header stay zero.
    out.zeros(kHeaderSize - out.size());  // no hot key

    // The parts must follow in this order, LinkInfo and then the strings in flag order, because
    // decodeShellLink reads them in that sequence.
    if ((flags & kHasLinkInfo) != 0) {
        writeLinkInfo(out, link.targetPath);
    }
    if ((flags & kHasWorkingDir) != 0) {
        writeString(out, link.workingDirectory, "working folder");
    }
    if ((flags & kHasIconLocation) != 0) {
        writeString(out, link.iconLocation, "icon location");
    }
    out.u32(0);  // terminal block: no extra data
    return out.take();
}

ShellLink decodeShellLink(std::span<const std::uint8_t> bytes) {
    const ByteReader in(bytes);
    // The size check comes first, so a short file is refused as not a shell link rather than as
    // cut short.
    if (bytes.size() < kHeaderSize || in.u32(0) != kHeaderSize || !in.startsWith(4, kLinkClassId)) {
        throw ShellLinkError("it is not a shell link.");
    }
    const std::uint32_t flags = in.u32(kFlagsAt);
    ShellLink link;
    link.iconIndex = static_cast<std::int32_t>(in.u32(kIconIndexAt));
    link.showCommand = in.u32(kShowCommandAt);

    std::size_t at = kHeaderSize;
    if ((flags & kHasLinkTargetIdList) != 0) {
        // The target ID list is skipped by its 16-bit size plus the 2 bytes of that size field.
        at += 2 + std::size_t{in.u16(at)};
    }
    if ((flags & kHasLinkInfo) != 0) {
        link.targetPath = readTarget(in, at);
        // Steps past LinkInfo by its own size field, whatever part of it readTarget used.
        at += in.u32(at);
    }
    const bool unicode = (flags & kIsUnicode) != 0;
    const auto readString = [&] {
        // The count is in characters, so a Unicode string spans twice as many bytes.
        const std::size_t count = in.u16(at);
        at += 2;
        const std::size_t length = unicode ? 2 * count : count;
        std::string text = unicode ? fromUtf16(in.utf16(at, count)) : fromAnsi(in.ansi(at, count));
        at += length;
        return text;
    };
    // The strings appear in this fixed order. The name, relative path and arguments are read only
    // to move past them to later parts.
    for (const std::uint32_t part :
         {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation}) {
        if ((flags & part) == 0) {
            continue;
        }
        std::string text = readString();
        if (part == kHasWorkingDir) {
            link.workingDirectory = std::move(text);
        } else if (part == kHasIconLocation) {
            link.iconLocation = std::move(text);
        }
    }
    return link;
}

}  // namespace quelvar::platform
