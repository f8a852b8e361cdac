// Runs under the address and undefined-behaviour sanitizers, so that a read
// past the bytes fails the test even when it would not crash.
#include <gtest/gtest.h>

#include <random>

#include "platform/shell/shell_link.h"

namespace quelvar::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

ShellLink polishLink() {
    ShellLink link;
    link.targetPath = "C:\\Program Files\\Zażółć\\Gęślą jaźń.exe";
    link.workingDirectory = "Z:\\home\\łucja\\Pulpit";
    link.iconLocation = "C:\\Ikony\\żółw.ico";
    link.iconIndex = 4;
    link.showCommand = 7;
    return link;
}

ShellLink setupLink() {
    ShellLink link;
    link.targetPath = "C:\\Program Files\\Quelvar\\Quelvar.EXE";
    link.workingDirectory = "C:\\Program Files\\Quelvar";
    link.iconLocation = link.targetPath;
    link.showCommand = 0;
    return link;
}

bool refused(const Bytes& bytes) {
    try {
        decodeShellLink(bytes);
    } catch (const ShellLinkError&) {
        return true;
    }
    return false;
}

TEST(ShellLinkDamageTest, ALinkCutShortAnywhereBeforeItsLastTextIsRefused) {
    for (const ShellLink& link : {setupLink(), polishLink()}) {
        const Bytes whole = encodeShellLink(link);
        const std::size_t terminalBlock = whole.size() - 4;
        for (std::size_t size = 0; size < terminalBlock; ++size) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_TRUE(refused(cut)) << size;
        }
    }
}

TEST(ShellLinkDamageTest, DamagedBytesAreReadOrRefusedWithoutReadingPastThem) {
    const Bytes good = encodeShellLink(polishLink());
    std::mt19937 random(20240613);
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
