// The window, dialog and control style names a script may use, with the
// bit values the stand-in's window manager reads (the original platform's).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rc {

// The value of a style name (exact case, as in C headers), or nullopt.
std::optional<uint32_t> StyleValue(std::string_view name);

// Values the compiler itself combines.
inline constexpr uint32_t kWsPopup = 0x80000000u;
inline constexpr uint32_t kWsChild = 0x40000000u;
inline constexpr uint32_t kWsVisible = 0x10000000u;
inline constexpr uint32_t kWsCaption = 0x00C00000u;
inline constexpr uint32_t kWsBorder = 0x00800000u;
inline constexpr uint32_t kWsVScroll = 0x00200000u;
inline constexpr uint32_t kWsSysMenu = 0x00080000u;
inline constexpr uint32_t kWsGroup = 0x00020000u;
inline constexpr uint32_t kWsTabStop = 0x00010000u;
inline constexpr uint32_t kDsSetFont = 0x0040u;

}  // namespace rc
