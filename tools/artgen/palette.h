// The panel's 16-colour palette, in the order every bitmap stores it, and
// the names the drawing code uses for its entries.
#pragma once

#include <array>
#include <cstdint>

struct Rgb {
  uint8_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};

using Palette = std::array<Rgb, 16>;

enum Colour : uint8_t {
  kBlack = 0,
  kDarkRed = 1,
  kDarkGreen = 2,
  kOlive = 3,
  kDarkBlue = 4,
  kPurple = 5,
  kDarkCyan = 6,
  kDarkGrey = 7,
  kLightGrey = 8,
  kRed = 9,
  kGreen = 10,
  kYellow = 11,
  kBlue = 12,
  kMagenta = 13,
  kCyan = 14,
  kWhite = 15,
};

inline constexpr Palette kPanelPalette = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};
