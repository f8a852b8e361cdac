/*
 * Tests the shell link byte format through encodeShellLink and decodeShellLink. It covers round
 * trips of varied links, fixed header offsets and the LinkInfo base path, reading by the external
 * lnkinfo tool, and reading a link built byte by byte with parts the encoder never writes. It also
 * checks that damaged, cut or foreign bytes are refused with a stated reason. Helpers read and
 * patch little-endian 32-bit words at given offsets, so each broken case changes one field of a
 * good encoding.
 */
#include "platform/shell/shell_link.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

namespace quelvar::platform {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

ShellLink setupLink() {
    ShellLink link;
    link.targetPath = "C:\\Program Files\\Quelvar\\Quelvar.EXE";
    link.workingDirectory = "C:\\Program Files\\Quelvar";
    link.iconLocation = "C:\\Program Files\\Quelvar\\Quelvar.EXE";
    link.iconIndex = 0;
    link.showCommand = 0;
    return link;
}

// Non-ASCII text in every path field plus a nonzero icon index and show command, so the text
// encoding and the integer fields are tested away from their defaults.
ShellLink polishLink() {
    ShellLink link;
    link.targetPath = "C:\\Program Files\\Zażółć\\Gęślą jaźń.exe";
    link.workingDirectory = "Z:\\home\\łucja\\Pulpit";
    link.iconLocation = "C:\\Ikony\\żółw.ico";
    link.iconIndex = 4;
    link.showCommand = 7;
    return link;
}

// Reads little-endian, so bytes 4C 00 00 00 give 0x4C. The top byte is cast before the 24-bit
// shift so that its high bit does not land in the sign of an int.
std::uint32_t u32At(const Bytes& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Writes the value little-endian over four bytes that already exist; at+3 must lie inside the
// vector, which never grows here.
void putU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Builds the bytes of a link as other programs write them.
class LinkBytes {
  public:
    LinkBytes& u16(std::uint16_t value) {
        bytes.push_back(static_cast<std::uint8_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        return *this;
    }
    LinkBytes& u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value));
        return u16(static_cast<std::uint16_t>(value >> 16));
    }
    // Appends the raw bytes with no count and no terminator; callers put "\0" inside the string
    // where the format needs one.
    LinkBytes& text(std::string_view value) {
        bytes.insert(bytes.end(), value.begin(), value.end());
        return *this;
    }
    // A 16-bit character count followed by one byte per character, the form strings take when the
    // Unicode flag is clear.
    LinkBytes& counted(std::string_view value) {
        u16(static_cast<std::uint16_t>(value.size()));
        return text(value);
    }

    Bytes bytes;
};

// Returns the decoder's message, or a fixed text when decoding succeeds, so a case that is
// accepted shows up as an unequal string.
std::string failureOf(const Bytes& bytes) {
    try {
        decodeShellLink(bytes);
    } catch (const ShellLinkError& error) {
        return error.what();
    }
    return "read without complaint";
}

// ShellLink{} and onlyTarget cover empty fields, negativeIndex covers the sign of the icon index,
// and the four-byte UTF-8 sequence covers a character that needs two UTF-16 units.
TEST(ShellLinkTest, ReadsBackWhatItWrites) {
    ShellLink onlyTarget;
    onlyTarget.targetPath = "Z:\\usr\\bin\\env";
    ShellLink negativeIndex = setupLink();
    negativeIndex.iconIndex = -101;
    ShellLink beyondTheBasicPlane = setupLink();
    beyondTheBasicPlane.workingDirectory = "C:\\Music \xF0\x9D\x84\x9E";
    for (const ShellLink& link :
         {setupLink(), polishLink(), onlyTarget, negativeIndex, beyondTheBasicPlane, ShellLink{}}) {
        SCOPED_TRACE(link.targetPath);
        EXPECT_EQ(decodeShellLink(encodeShellLink(link)), link);
    }
}

TEST(ShellLinkTest, WritesTheHeaderAndTheTargetWhereTheFormatHasThem) {
    const Bytes bytes = encodeShellLink(setupLink());

    // The first word is the header size, 0x4C, which is also where LinkInfo starts below; bytes 4
    // to 19 are the class identifier, compared literally.
    EXPECT_EQ(u32At(bytes, 0), 0x4Cu);
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 20),
              (Bytes{0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x46}));
    // LinkInfo, working folder, icon location, Unicode strings.
    EXPECT_EQ(u32At(bytes, 0x14), 0x02u | 0x10u | 0x40u | 0x80u);
    EXPECT_EQ(u32At(bytes, 0x38), 0u);  // icon index
    // The window style as given, which readers take for a normal window.
    EXPECT_EQ(u32At(bytes, 0x3C), 0u);
    // The local base path, where LinkInfo's offset says.
    const std::size_t linkInfo = 0x4C;
    // LinkInfo's word at +0x10 is the base path's offset from LinkInfo's start, so adding 0x4C
    // gives its place in the file. The ASCII target must follow there with a terminating NUL.
    const std::size_t basePath = linkInfo + u32At(bytes, linkInfo + 0x10);
    const std::string target = "C:\\Program Files\\Quelvar\\Quelvar.EXE";
    EXPECT_EQ(std::string(bytes.begin() + basePath, bytes.begin() + basePath + target.size() + 1),
              target + '\0');
    // The last four bytes hold the zero terminal block, which ends the extra data.
    EXPECT_EQ(u32At(bytes, bytes.size() - 4), 0u);  // terminal block
}

// lnkinfo, from liblnk-utils, as another reader of the format.
std::map<std::string, std::string> lnkinfoFields(const ShellLink& link) {
    // The process id in the name keeps test processes running at the same time from writing over
    // each other's file.
    const fs::path path =
        fs::temp_directory_path() / ("quelvar-lnkinfo-" + std::to_string(::getpid()) + ".lnk");
    const Bytes bytes = encodeShellLink(link);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    std::map<std::string, std::string> fields;
    // Error output is merged in, so complaints are read like fields while the exit status still
    // reports failure.
    FILE* output = ::popen(("lnkinfo '" + path.string() + "' 2>&1").c_str(), "r");
    char line[4096];
    while (output != nullptr && std::fgets(line, sizeof line, output) != nullptr) {
        std::string text(line);
        // Each line is split at its first colon, so "Local path: C:\..." keeps the drive's colon
        // in the value; lines with no colon are skipped.
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const auto trim = [](std::string value) {
            value.erase(0, value.find_first_not_of(" \t"));
            value.erase(value.find_last_not_of(" \t\n") + 1);
            return value;
        };
        fields[trim(text.substr(0, colon))] = trim(text.substr(colon + 1));
    }
    // A status of -1 stands for a failed popen, so the expectation below still fails and reports
    // it.
    const int status = output != nullptr ? ::pclose(output) : -1;
    fs::remove(path);
    EXPECT_EQ(status, 0) << "lnkinfo (Debian package liblnk-utils) did not read the link";
    return fields;
}

TEST(ShellLinkTest, LnkinfoReadsTheTargetWorkingFolderAndIcon) {
    for (const ShellLink& link : {setupLink(), polishLink()}) {
        SCOPED_TRACE(link.targetPath);
        std::map<std::string, std::string> fields = lnkinfoFields(link);

        EXPECT_EQ(fields["Local path"], link.targetPath);
        EXPECT_EQ(fields["Working directory"], link.workingDirectory);
        EXPECT_EQ(fields["Icon location"], link.iconLocation);
        // Compares the decimal text of the icon index, so -101 would have to appear as "-101".
        EXPECT_EQ(fields["Icon index"], std::to_string(link.iconIndex));
    }
}

// The link carries an ID list, a name, a relative path, arguments and an extra data block, with
// ANSI strings and no Unicode flag. The decoder must step over all of these and join the base path
// "C:\test\" with the suffix "a.txt" to get the target.
TEST(ShellLinkTest, ReadsALinkWithTheIdListAnsiTextsAndExtraDataOthersWrite) {
    LinkBytes link;
    link.u32(0x4C).text(
        std::string("\x01\x14\x02\x00\x00\x00\x00\x00\xC0\x00\x00\x00\x00\x00\x00\x46", 16));
    link.u32(0x01 | 0x02 | 0x04 | 0x08 | 0x10 | 0x20 | 0x40);  // no Unicode
    link.u32(0x20);                                            // an archived file
    for (int i = 0; i < 7; ++i) {
        link.u32(0x01D9C915);  // three times and the size
    }
    link.u32(2).u32(7).u16(0x0241).u16(0).u32(0).u32(0);  // icon 2, minimized, a hot key
    // The ID list is 6 bytes: one item of 4 bytes (its 2-byte size and two bytes of data) and the
    // 2-byte zero terminal.
    link.u16(6).u16(4).u16(0xBBAA).u16(0);                // one item and the terminal
    // The VolumeID has 0x10 header bytes and the 5-byte label "DATA\0", so the base path starts at
    // 0x1C + 0x15 = 0x31. The suffix starts 9 bytes later, after "C:\test\" and its NUL.
    const std::uint32_t volumeIdSize = 0x10 + 5;
    const std::uint32_t basePathAt = 0x1C + volumeIdSize;
    const std::uint32_t suffixAt = basePathAt + 9;
    // LinkInfo words: its size (the suffix offset plus the 6 bytes of "a.txt\0"), header size
    // 0x1C, flags 1, the VolumeID offset, the base path offset, no network part, and the suffix
    // offset.
    link.u32(suffixAt + 6).u32(0x1C).u32(1).u32(0x1C).u32(basePathAt).u32(0).u32(suffixAt);
    // VolumeID words: its size, drive type 3, a serial number and the label offset 0x10, followed
    // by the label itself.
    link.u32(volumeIdSize).u32(3).u32(0x1234ABCD).u32(0x10).text(std::string("DATA\0", 5));
    link.text(std::string("C:\\test\\\0a.txt\0", 15));
    link.counted("A text file").counted(".\\a.txt").counted("C:\\test").counted("/quiet");
    link.counted("C:\\Windows\\icons.dll");
    // One 16-byte extra data block, then the zero terminal that ends the link.
    link.u32(0x10).u32(0xA0000003).u32(0).u32(0).u32(0);  // a data block, then the end

    ShellLink expected;
    expected.targetPath = "C:\\test\\a.txt";
    expected.workingDirectory = "C:\\test";
    expected.iconLocation = "C:\\Windows\\icons.dll";
    expected.iconIndex = 2;
    expected.showCommand = 7;
    EXPECT_EQ(decodeShellLink(link.bytes), expected);
}

TEST(ShellLinkTest, RefusesBytesThatAreNoLinkOrAreBrokenSayingWhy) {
    const Bytes good = encodeShellLink(setupLink());
    const std::size_t linkInfo = 0x4C;
    // LinkInfo's first word is its size, so adding it to LinkInfo's start gives the working
    // folder's 16-bit character count, which comes next because setupLink sets no name or relative
    // path.
    const std::size_t workingFolderCount = linkInfo + u32At(good, linkInfo);
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        Bytes bytes = good;
        putU32(bytes, at, value);
        return bytes;
    };
    Bytes anotherClass = good;
    // Byte 19 is the last byte of the class identifier; changing it makes the header name another
    // class.
    anotherClass[19] = 0x47;
    Bytes hugeCount = good;
    // A count of 0xFFFF characters, far more than the bytes left after it.
    hugeCount[workingFolderCount] = 0xFF;
    hugeCount[workingFolderCount + 1] = 0xFF;
    const std::string text(200, 'x');
    // The word at +0x18 is the suffix offset; setting it to LinkInfo's size starts the suffix at
    // LinkInfo's end, so no NUL can be found inside it. The size 8 is smaller than LinkInfo's own
    // header.
    const struct {
        const char* what;
        Bytes bytes;
        std::string reason;
    } cases[] = {
        {"nothing", {}, "it is not a shell link."},
        {"text", Bytes(text.begin(), text.end()), "it is not a shell link."},
        {"another class of file", anotherClass, "it is not a shell link."},
        {"LinkInfo larger than the file", patched(linkInfo, 0xFFFF), "it is cut short."},
        {"LinkInfo smaller than its header", patched(linkInfo, 8),
         "its LinkInfo has an impossible size."},
        {"a path beyond LinkInfo", patched(linkInfo + 0x10, 0x7FFFFFF0), "it is cut short."},
        {"a path without its end", patched(linkInfo + 0x18, u32At(good, linkInfo)),
         "a path in its LinkInfo has no end."},
        {"a string longer than the file", hugeCount, "it is cut short."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failureOf(c.bytes), "" + c.reason);
    }
}

// Only ShellLinkError counts as a refusal; any other exception escapes and fails the test.
bool refused(const Bytes& bytes) {
    try {
        decodeShellLink(bytes);
    } catch (const ShellLinkError&) {
        return true;
    }
    return false;
}

// The sanitizer build runs these two with the address sanitizer, where a
// read past the bytes fails even when it would not crash.
TEST(ShellLinkTest, ALinkCutShortAnywhereBeforeItsLastTextIsRefused) {
    for (const ShellLink& link : {setupLink(), polishLink()}) {
        const Bytes whole = encodeShellLink(link);
        // The terminal block is the last four bytes; every length from 0 up to just before it
        // leaves some part unfinished, so each one must be refused.
        const std::size_t terminalBlock = whole.size() - 4;
        for (std::size_t size = 0; size < terminalBlock; ++size) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_TRUE(refused(cut)) << size;
        }
    }
}

TEST(ShellLinkTest, DamagedBytesAreReadOrRefusedWithoutReadingPastThem) {
    const Bytes good = encodeShellLink(polishLink());
    std::mt19937 random(20240613);
    // round % 4 gives 1 to 4 changed bytes per round. The result is ignored: only a sanitizer
    // error or an exception other than ShellLinkError fails the test. The fixed seed repeats the
    // same rounds on every run.
    for (int round = 0; round < 5000; ++round) {
        Bytes bytes = good;
        for (int flips = 1 + round % 4; flips > 0; --flips) {
            // Past the class identifier, so that the damage reaches the parts.
            const std::size_t at = 20 + random() % (bytes.size() - 20);
            bytes[at] = static_cast<std::uint8_t>(random());
        }
        refused(bytes);
    }
}

}  // namespace
}  // namespace quelvar::platform
