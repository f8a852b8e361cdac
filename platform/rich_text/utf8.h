#pragma once

#include <string>
#include <string_view>

namespace quelvar::platform {

// Appends c to out in UTF-8.
void appendUtf8(std::string& out, char32_t c);

// Decodes UTF-8; each byte of a malformed sequence becomes U+FFFD, so that
// no input is refused and none is silently dropped.
std::u32string decodeUtf8(std::string_view bytes);

}  // namespace quelvar::platform
