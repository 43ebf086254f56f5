// The program's icon (IDI_THERMEON): a 32 x 32 16-colour red alarm bell on a transparent
// background.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tools/art/art_files.h"

namespace {

constexpr Colour kBellRed{255, 0, 0}, kBellShade{191, 0, 0}, kBellWhite{255, 255, 255},
    kBellLightGrey{192, 192, 192}, kBellDarkGrey{128, 128, 128};

class Icon : public testing::Test {
 protected:
  // A failed ASSERT here skips the test body, so the tests can use 32 as a fixed bound.
  void SetUp() override {
    icon_ = LoadCommittedIcon();
    ASSERT_EQ(icon_.colours.width, 32);
    ASSERT_EQ(icon_.colours.height, 32);
  }
  bool Opaque(int x, int y) const { return !icon_.is_transparent(x, y); }
  Colour At(int x, int y) const { return icon_.colours.rgb(x, y); }
  // The leftmost and rightmost opaque columns of a row, or {-1, -1}.
  std::pair<int, int> RowExtent(int y) const {
    int left = -1, right = -1;
    for (int x = 0; x < 32; ++x)
      if (Opaque(x, y)) {
        if (left < 0) left = x;
        right = x;
      }
    return {left, right};
  }

  IconPicture icon_;
};

// Colour defines == but no ordering, so a std::set holds this text form instead, such as 255,0,0.
std::string Name(Colour c) {
  return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

TEST_F(Icon, UsesExactlyTheBellsFiveColours) {
  std::set<std::string> used;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (Opaque(x, y)) used.insert(Name(At(x, y)));
  const std::set<std::string> expected = {Name(kBellRed), Name(kBellShade), Name(kBellWhite),
                                          Name(kBellLightGrey), Name(kBellDarkGrey)};
  // Set equality fails on a stray colour as well as on a missing one.
  EXPECT_EQ(used, expected);
}

TEST_F(Icon, IsTransparentAroundTheBellAndBlackUnderTheMask) {
  for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {1, 12}, {30, 12}, {4, 28}})
    EXPECT_FALSE(Opaque(x, y)) << "(" << x << ", " << y << ")";
  // Where the mask lets the screen through, the colour image must add nothing.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (!Opaque(x, y)) {
        // An icon's colours are XORed onto the masked screen, and only black leaves the screen
        // unchanged.
        EXPECT_EQ(At(x, y), (Colour{0, 0, 0})) << "(" << x << ", " << y << ")";
      }
}

TEST_F(Icon, BellBodyIsADomeWidestInItsMiddleRows) {
  for (int y = 9; y <= 15; ++y) EXPECT_EQ(RowExtent(y), (std::pair{3, 27})) << "row " << y;
  // Rows 0-8 and 16-21 must stay strictly inside columns 3 and 27. An empty row fails as well,
  // since its left end is -1.
  for (int y = 0; y <= 21; ++y) {
    if (y >= 9 && y <= 15) continue;
    const auto [left, right] = RowExtent(y);
    EXPECT_GT(left, 3) << "row " << y;
    EXPECT_LT(right, 27) << "row " << y;
  }
  // Narrowing toward the top: each row up to the widest is no wider than the next.
  for (int y = 0; y < 9; ++y) {
    const auto [l0, r0] = RowExtent(y);
    const auto [l1, r1] = RowExtent(y + 1);
    EXPECT_LE(r0 - l0, r1 - l1) << "row " << y;
  }
}

TEST_F(Icon, BellBodyIsRedShadedDarkerOnTheRight) {
  int red = 0;
  for (int y = 0; y <= 21; ++y) {
    const auto [left, right] = RowExtent(y);
    // An ASSERT, because an empty row has right == -1 and At would then index the wrong pixel, or
    // one before the start.
    ASSERT_GE(left, 0) << "row " << y << " empty";
    const Colour edge = At(right, y);
    EXPECT_TRUE(edge == kBellShade || edge == kBellDarkGrey) << "row " << y << " right edge";
    EXPECT_TRUE(At(right - 1, y) == kBellShade || At(right - 1, y) == kBellDarkGrey) << "row " << y;
    for (int x = left; x <= right; ++x) red += At(x, y) == kBellRed;
  }
  // If the dome test holds, rows 0-21 span at most 7 * 25 + 15 * 23 = 520 pixels, so more than 300
  // red ones are over half.
  EXPECT_GT(red, 300) << "the body is mostly red";
}

TEST_F(Icon, HighlightRivetAndOutline) {
  EXPECT_EQ(At(12, 3), kBellWhite);
  EXPECT_EQ(At(8, 7), kBellWhite);
  // The highlight is edged in dark grey on its inner side.
  EXPECT_EQ(At(12, 4), kBellDarkGrey);
  EXPECT_EQ(At(9, 7), kBellDarkGrey);
  // The rivet is the 2 x 2 block whose top-left is (14, 11): two white and two dark grey pixels,
  // in whatever arrangement.
  int white = 0, grey = 0;
  for (int y = 11; y <= 12; ++y)
    for (int x = 14; x <= 15; ++x) {
      white += At(x, y) == kBellWhite;
      grey += At(x, y) == kBellDarkGrey;
    }
  EXPECT_EQ(white, 2);
  EXPECT_EQ(grey, 2);
  int outline_grey = 0;
  for (int y = 0; y <= 21; ++y) outline_grey += At(RowExtent(y).second, y) == kBellDarkGrey;
  EXPECT_GT(outline_grey, 0);
}

TEST_F(Icon, CollarIsDarkerRedWithTwoScrews) {
  for (int y = 22; y <= 25; ++y)
    for (int x = 0; x < 32; ++x) {
      if (!Opaque(x, y)) continue;
      const bool screw = y == 24 && (x == 12 || x == 18);
      EXPECT_EQ(At(x, y), screw ? kBellLightGrey : kBellShade) << "(" << x << ", " << y << ")";
    }
  // The loop skips transparent pixels, so a screw that was masked out would pass unnoticed without
  // these two checks.
  EXPECT_TRUE(Opaque(12, 24));
  EXPECT_TRUE(Opaque(18, 24));
}

TEST_F(Icon, FootIsARedRectangleWithADarkerRightEdge) {
  for (int y = 26; y <= 31; ++y) {
    // RowExtent sees only the two ends. A transparent hole between them is caught by the colour
    // check below, because the mask test requires hidden pixels to be black.
    EXPECT_EQ(RowExtent(y), (std::pair{7, 21})) << "row " << y;
    for (int x = 7; x <= 20; ++x) EXPECT_EQ(At(x, y), kBellRed) << "(" << x << ", " << y << ")";
    EXPECT_EQ(At(21, y), kBellShade) << "row " << y;
  }
}

}  // namespace
