/*
 * Turns a bell drawn as rows of letters into an indexed image and a matching list of transparency
 * flags. Each letter gives a pixel its palette index, and the dots also set its flag. The icon has
 * its own palette, the panel's with a single entry changed, so the image must be encoded with that
 * palette for the shade to come out as intended.
 */
#include "icon.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace {

constexpr uint8_t kBellRed = kRed;
constexpr uint8_t kBellShade = kDarkRed;  // (191, 0, 0) in this palette

// Lit from the upper left: a highlight curving down the dome's left shoulder,
// a shade down its right side, and a rivet in the middle.
// R red, D darker red, W white, L light grey, G dark grey, . transparent.
// clang-format off
constexpr std::array<std::string_view, kIconSize> kBell = {{
    "............RRRRRDD.............",
    "..........RRRRRRRRRDD...........",
    "........RRRRRRRRRRRRDDD.........",
    ".......RRRRWWWRRRRRRRDDD........",
    "......RRRRWGGGRRRRRRRRDDD.......",
    ".....RRRRWGRRRRRRRRRRRRDDD......",
    ".....RRRRWGRRRRRRRRRRRRDDD......",
    "....RRRRWGRRRRRRRRRRRRRRDDD.....",
    "....RRRRGRRRRRRRRRRRRRRRDDD.....",
    "...RRRRRRRRRRRRRRRRRRRRRRDDD....",
    "...RRRRRRRRRRRRRRRRRRRRRRDDD....",
    "...RRRRRRRRRRRWWRRRRRRRRRDDD....",
    "...RRRRRRRRRRRGGRRRRRRRRRDDD....",
    "...RRRRRRRRRRRRRRRRRRRRRRDDD....",
    "...RRRRRRRRRRRRRRRRRRRRRRDDG....",
    "...RRRRRRRRRRRRRRRRRRRRRRDDG....",
    "....RRRRRRRRRRRRRRRRRRRRDDD.....",
    "....RRRRRRRRRRRRRRRRRRRRDDG.....",
    ".....RRRRRRRRRRRRRRRRRRDDG......",
    "......RRRRRRRRRRRRRRRRDDG.......",
    ".......RRRRRRRRRRRRRRDDG........",
    ".........RRRRRRRRRRDDG..........",
    ".........DDDDDDDDDDDDD..........",
    ".........DDDDDDDDDDDDD..........",
    ".........DDDLDDDDDLDDD..........",
    ".........DDDDDDDDDDDDD..........",
    ".......RRRRRRRRRRRRRRD..........",
    ".......RRRRRRRRRRRRRRD..........",
    ".......RRRRRRRRRRRRRRD..........",
    ".......RRRRRRRRRRRRRRD..........",
    ".......RRRRRRRRRRRRRRD..........",
    ".......RRRRRRRRRRRRRRD..........",
}};
// clang-format on

uint8_t ColourOf(char code) {
  switch (code) {
    case 'R':
      return kBellRed;
    case 'D':
      return kBellShade;
    case 'W':
      return kWhite;
    case 'L':
      return kLightGrey;
    case 'G':
      return kDarkGrey;
    case '.':
      // Transparent pixels still need some index; the flag set in DrawBell is what marks them.
      return kBlack;
  }
  throw std::invalid_argument("unknown colour in the bell");
}

// Works on a copy, so the panel's own dark red stays as it is and the colour indices keep their
// meaning.
constexpr Palette BrightenedDarkRed() {
  Palette palette = kPanelPalette;
  palette[kDarkRed] = {191, 0, 0};
  return palette;
}

}  // namespace

const Palette kIconPalette = BrightenedDarkRed();

Icon DrawBell() {
  Icon icon{IndexedImage(kIconSize, kIconSize, kBlack),
            std::vector<bool>(kIconSize * kIconSize, false)};
  for (int y = 0; y < kIconSize; ++y) {
    // Checked before the row is indexed, since a short row would be read past its end. A row left
    // out of the table is an empty view and is caught here too.
    if (kBell[y].size() != kIconSize) throw std::invalid_argument("bell row not 32 wide");
    for (int x = 0; x < kIconSize; ++x) {
      icon.colours.Set(x, y, ColourOf(kBell[y][x]));
      // Row-major from the top-left, the order EncodeIco reads: the first R of the second row, x =
      // 10 and y = 1, is flag 42 and stays false.
      icon.transparent[static_cast<size_t>(y * kIconSize + x)] = kBell[y][x] == '.';
    }
  }
  return icon;
}
