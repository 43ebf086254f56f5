// The readout glyphs: every dot of the pattern table on the 2 + 3m, 2 + 3n
// grid, and black everywhere else.
#include <gtest/gtest.h>

#include "tools/art/art_files.h"

namespace {

// What pixel (x, y) of a glyph must be, given its dot pattern.
uint8_t ExpectedGlyphPixel(const GlyphFile& glyph, int x, int y) {
  const int column = (x - 2) / 3, row = (y - 2) / 3;
  const bool on_grid = x >= 2 && y >= 2 && (x - 2) % 3 < 2 && (y - 2) % 3 < 2;
  if (!on_grid || column > 4 || row > 6) return kBlack;
  if (glyph.dots[row][column] == '#') return kCyan;
  const bool diagonal = (x - 2) % 3 == (y - 2) % 3;  // top-left or bottom-right of the dot
  return diagonal ? kDarkCyan : kBlack;
}

class Glyph : public testing::TestWithParam<GlyphFile> {};

TEST_P(Glyph, IsAnEighteenByTwentyFiveCellWithThePanelPalette) {
  const IndexedPicture picture = LoadCommittedBmp(GetParam().file);
  EXPECT_EQ(picture.width, kGlyphWidth);
  EXPECT_EQ(picture.height, kGlyphHeight);
  EXPECT_EQ(picture.palette, kPanelPalette);
}

TEST_P(Glyph, ShowsItsPatternDotForDot) {
  const GlyphFile& glyph = GetParam();
  const IndexedPicture picture = LoadCommittedBmp(glyph.file);
  ASSERT_EQ(picture.width, kGlyphWidth);
  ASSERT_EQ(picture.height, kGlyphHeight);
  int wrong = 0;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x)
      if (picture.at(x, y) != ExpectedGlyphPixel(glyph, x, y) && ++wrong <= 5)
        ADD_FAILURE() << glyph.file << " pixel (" << x << ", " << y << ") is "
                      << int(picture.at(x, y)) << ", expected "
                      << int(ExpectedGlyphPixel(glyph, x, y));
  EXPECT_EQ(wrong, 0);
}

TEST_P(Glyph, KeepsItsBorderAndLanesBlack) {
  // Columns 0-1 and 16-17, rows 0-1 and 22-24, and the lanes between dots.
  const IndexedPicture picture = LoadCommittedBmp(GetParam().file);
  ASSERT_EQ(picture.width, kGlyphWidth);
  ASSERT_EQ(picture.height, kGlyphHeight);
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool border = x < 2 || x > 15 || y < 2 || y > 21;
      const bool lane = (x - 2) % 3 == 2 || (y - 2) % 3 == 2;
      if (border || lane) {
        EXPECT_EQ(picture.at(x, y), kBlack) << "(" << x << ", " << y << ")";
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Art, Glyph, testing::ValuesIn(kGlyphFiles),
                         [](const testing::TestParamInfo<GlyphFile>& info) {
                           return "resource" + std::to_string(info.param.resource);
                         });

}  // namespace
