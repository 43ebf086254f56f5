// A small module of hand-made resources for the window and GDI tests: a few
// bitmaps and an icon, built as real BMP and ICO files by Qt's writers.
#pragma once

#include <cstdint>

#include "win16/types.h"

namespace test_resources {

// Bitmap "Picture": 20 x 10. Bitmap 115: 18 x 25. Bitmap 200: 192 x 144,
// larger than the main window's client area. Icon 112: 32 x 32. Menu 110:
// "&File" (301 "&Open", separator, 302 "E&xit"), "&View" (311 "&Grid"
// checked, 312 "&Ruler" greyed), the command 330 "&Now" on the bar itself,
// and "&Help" with the help flag (321 "&Index").
constexpr int kPictureWidth = 20;
constexpr int kPictureHeight = 10;
constexpr int kGlyphNumber = 115;
constexpr int kPanelNumber = 200;
constexpr int kIconNumber = 112;
constexpr int kMenuNumber = 110;

// Every bitmap's pixel (x, y) is this colour of the 16-colour palette.
uint32_t ExpectedPixel(int bitmap_number, int x, int y);
constexpr int kPictureNumber = 0;  // stands for "Picture" in ExpectedPixel

// The module's instance handle; registers it on first use.
HINSTANCE Instance();

}  // namespace test_resources
