// A shell link as the start program reads it: it is either decoded or
// refused with ShellLinkError, and what is decoded writes out to a link that
// decodes to the same, and from then on to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/shell/shell_link.h"

using quelvar::platform::decodeShellLink;
using quelvar::platform::encodeShellLink;
using quelvar::platform::ShellLink;
using quelvar::platform::ShellLinkError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ShellLink link;
    try {
        link = decodeShellLink(std::span(data, size));
    } catch (const ShellLinkError&) {
        return 0;
    }
    // Every text came from a counted string or a LinkInfo path, so each one
    // fits the format again.
    const std::vector<std::uint8_t> once = encodeShellLink(link);
    const ShellLink again = decodeShellLink(once);
    if (again != link || encodeShellLink(again) != once) {
        std::abort();
    }
    return 0;
}
