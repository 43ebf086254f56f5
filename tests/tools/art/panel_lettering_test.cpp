// The panel's three lettered elements: the title, the "°F" legend and the
// logo, each at the heights, spans and colours the layout gives.
#include <gtest/gtest.h>

#include <string>

#include "tools/art/art_files.h"
#include "tools/art/ink.h"

namespace {

constexpr Box kPlate{33, 22, 158, 42};
constexpr uint16_t kFlameInk = Only(kYellow) | Only(kOlive) | Only(kRed) | Only(kDarkRed);

class PanelLettering : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CommittedPanel().width, kPanelWidth);
    ASSERT_EQ(CommittedPanel().height, kPanelHeight);
  }
};

TEST_F(PanelLettering, TitleSpansItsPlateFromTheCapitalsToTheDescender) {
  EXPECT_EQ(InkBounds(CommittedPanel(), kPlate, Only(kYellow)), kTitleSpan);
}

TEST_F(PanelLettering, TitleLettersStandAtTheirHeights) {
  struct Letter {
    char character;
    int highest_top, lowest_top, bottom;
  };
  // Capitals rows 28-37, lower case 31-37, the p's descender to row 40; the
  // t rises above the lower case but not to the capitals' height.
  const Letter letters[] = {
      {'C', 28, 28, 37}, {'P', 28, 28, 37}, {'U', 28, 28, 37}, {'T', 28, 28, 37}, {'e', 31, 31, 37},
      {'m', 31, 31, 37}, {'p', 31, 31, 40}, {'e', 31, 31, 37}, {'r', 31, 31, 37}, {'a', 31, 31, 37},
      {'t', 29, 30, 37}, {'u', 31, 31, 37}, {'r', 31, 31, 37}, {'e', 31, 31, 37}};
  const std::vector<InkGroup> groups = InkGroups(CommittedPanel(), kPlate, Only(kYellow), true);
  ASSERT_EQ(groups.size(), std::size(letters));
  for (size_t i = 0; i < groups.size(); ++i) {
    const Letter& letter = letters[i];
    SCOPED_TRACE(std::string("letter ") + letter.character + " #" + std::to_string(i));
    EXPECT_GE(groups[i].bounds.top, letter.highest_top);
    EXPECT_LE(groups[i].bounds.top, letter.lowest_top);
    EXPECT_EQ(groups[i].bounds.bottom, letter.bottom);
    if (i > 0) {
      EXPECT_GT(groups[i].bounds.left, groups[i - 1].bounds.right) << "letters overlap";
    }
  }
}

TEST_F(PanelLettering, TitleWordsAreFivePixelsApart) {
  const std::vector<InkGroup> groups = InkGroups(CommittedPanel(), kPlate, Only(kYellow), true);
  ASSERT_GE(groups.size(), 4u);
  const int gap = groups[3].bounds.left - groups[2].bounds.right - 1;  // between U and T
  EXPECT_EQ(gap, 5);
  for (size_t i = 1; i < groups.size(); ++i)
    if (i != 3) {
      EXPECT_LT(groups[i].bounds.left - groups[i - 1].bounds.right - 1, gap);
    }
}

TEST_F(PanelLettering, TitleIsBoldWithNoHairlineStroke) {
  // Every horizontal run of yellow is at least two pixels: stems are double.
  for (int y = kTitleSpan.top; y <= kTitleSpan.bottom; ++y) {
    int run = 0;
    for (int x = kTitleSpan.left; x <= kTitleSpan.right + 1; ++x) {
      if (CommittedPanel().at(x, y) == kYellow) {
        ++run;
        continue;
      }
      if (run == 1) ADD_FAILURE() << "one-pixel stroke ending at (" << x - 1 << ", " << y << ")";
      run = 0;
    }
  }
}

TEST_F(PanelLettering, LegendRingAndLetterFillTheirBoxes) {
  const Box right_of_well{115, 45, 160, 96};
  const std::vector<InkGroup> groups =
      InkGroups(CommittedPanel(), right_of_well, Only(kBlack), true);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].bounds, kDegreeBox);
  EXPECT_EQ(groups[1].bounds, kFBox);
}

TEST_F(PanelLettering, LegendDegreeIsARing) {
  // The ring's centre is face, and it is closed: the face inside it is not
  // connected to the face outside it.
  const int cx = (kDegreeBox.left + kDegreeBox.right) / 2;
  const int cy = (kDegreeBox.top + kDegreeBox.bottom) / 2;
  EXPECT_EQ(CommittedPanel().at(cx, cy), kLightGrey);
  const std::vector<InkGroup> face =
      InkGroups(CommittedPanel(), kDegreeBox, Only(kLightGrey), false);
  bool enclosed = false;
  for (const InkGroup& g : face)
    for (const InkPixel& p : g.pixels)
      if (p.x == cx && p.y == cy)
        enclosed = g.bounds.left > kDegreeBox.left && g.bounds.right < kDegreeBox.right &&
                   g.bounds.top > kDegreeBox.top && g.bounds.bottom < kDegreeBox.bottom;
  EXPECT_TRUE(enclosed);
}

TEST_F(PanelLettering, LegendFIsSerifed) {
  auto black_run_from_left = [](int y) {
    int x = kFBox.left;
    while (x <= kFBox.right && CommittedPanel().at(x, y) != kBlack) ++x;
    int run = 0;
    while (x <= kFBox.right && CommittedPanel().at(x, y) == kBlack) ++x, ++run;
    return run;
  };
  const int stem = black_run_from_left((kFBox.top + kFBox.bottom) / 2 + 4);
  EXPECT_GE(stem, 2);
  EXPECT_GT(black_run_from_left(kFBox.bottom), stem) << "no foot serif";
  EXPECT_GT(black_run_from_left(kFBox.top), stem) << "no top bar";
  // The top bar's end drops into a serif at the right.
  EXPECT_EQ(CommittedPanel().at(kFBox.right, kFBox.top + 1), kBlack);
}

TEST_F(PanelLettering, LogoFillsItsBoxTwelvePixelsHigh) {
  const Box face{4, 46, 187, 129};
  EXPECT_EQ(InkBounds(CommittedPanel(), face, kFlameInk), kLogoBox);
}

TEST_F(PanelLettering, LogoBurnsInFlameBandsFromTopToBottom) {
  auto row_has = [](int y, uint8_t colour) {
    for (int x = kLogoBox.left; x <= kLogoBox.right; ++x)
      if (CommittedPanel().at(x, y) == colour) return true;
    return false;
  };
  for (int y = 114; y <= 120; ++y) EXPECT_TRUE(row_has(y, kYellow)) << "row " << y;
  bool olive_mixed_in = false;
  for (int y = 117; y <= 120; ++y) olive_mixed_in = olive_mixed_in || row_has(y, kOlive);
  EXPECT_TRUE(olive_mixed_in);
  EXPECT_TRUE(row_has(121, kOlive));
  EXPECT_TRUE(row_has(122, kOlive));
  EXPECT_TRUE(row_has(123, kRed));
  EXPECT_TRUE(row_has(124, kRed));
  EXPECT_TRUE(row_has(124, kDarkRed));
  EXPECT_TRUE(row_has(125, kDarkRed));
}

TEST_F(PanelLettering, LogoLettersLeanToTheRight) {
  // In an upright letter the ink of its upper half sits no further right on
  // average than that of its lower half; slanted letters move it right.
  const std::vector<InkGroup> letters = InkGroups(CommittedPanel(), kLogoBox, kFlameInk, false);
  EXPECT_EQ(letters.size(), 10u) << "Thermeon! is nine letters, the ! in two parts";
  int tall = 0;
  for (const InkGroup& letter : letters) {
    if (letter.bounds.bottom - letter.bounds.top < 4) continue;
    ++tall;
    const int middle = (letter.bounds.top + letter.bounds.bottom) / 2;
    double upper = 0, lower = 0;
    int upper_count = 0, lower_count = 0;
    for (const InkPixel& p : letter.pixels) {
      if (p.y <= middle) {
        upper += p.x;
        ++upper_count;
      } else {
        lower += p.x;
        ++lower_count;
      }
    }
    EXPECT_GT(upper / upper_count, lower / lower_count)
        << "letter at x " << letter.bounds.left << " does not lean";
  }
  EXPECT_EQ(tall, 9);
}

}  // namespace
