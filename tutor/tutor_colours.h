#pragma once

#include <cstdint>

namespace quelvar::tutor {

// The tutor's colours, as 0x00BBGGRR.
inline constexpr std::uint32_t kRed = 0x000000FF;    // topic buttons, the Polish line
inline constexpr std::uint32_t kWhite = 0x00FFFFFF;  // the action buttons
inline constexpr std::uint32_t kBlue = 0x00FF0000;   // the English line

}  // namespace quelvar::tutor
