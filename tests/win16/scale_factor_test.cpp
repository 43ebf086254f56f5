// Scale factors from the environment become whole before Qt reads them;
// absurd ones are ignored.
#include "win16/scale_factor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// Halves go up, so 2.5 gives 3 and not the even 2. A positive fraction such as 0.25 is raised to
// 1, while 0 itself is refused. 7.5 still rounds to 8, but 8.5 is refused, not clamped to 8.
TEST(ScaleFactorTest, AFactorIsRoundedToTheNearestWholeOneHalvesUpOfAtLeastOne) {
  const struct {
    const char* text;
    std::optional<int> whole;
  } kCases[] = {
      {"1", 1},
      {"2", 2},
      {"1.5", 2},
      {"1.25", 1},
      {"1.4999", 1},
      {"2.5", 3},
      {"2.99", 3},
      {"7.5", 8},
      {" 3 ", 3},
      {"+2", 2},
      {"0.5", 1},
      {"0.25", 1},
      {"8", 8},
      {"8.0", 8},
      {"0", std::nullopt},
      {"-2", std::nullopt},
      {"nan", std::nullopt},
      {"inf", std::nullopt},
      {"8.5", std::nullopt},
      {"1e9", std::nullopt},
      {"", std::nullopt},
      {"two", std::nullopt},
      {"2x", std::nullopt},
  };
  // The quotes in the failure text make the empty and the space-padded cases readable.
  for (const auto& c : kCases) {
    EXPECT_EQ(win16::WholeScaleFactor(c.text), c.whole) << '"' << c.text << '"';
  }
}

// Screen names and order survive and an empty last entry is dropped, but one bad factor voids the
// good ones beside it: "2;0" gives nothing, not "2".
TEST(ScaleFactorTest, AScreenListIsMadeWholeOrIgnoredAsAWhole) {
  const struct {
    const char* text;
    std::optional<std::string> whole;
  } kCases[] = {
      {"1.5;2.25", "2;2"},
      {"DP-1=2.5;HDMI-1=1.25", "DP-1=3;HDMI-1=1"},
      {"2;", "2"},
      {"2;0", std::nullopt},
      {"DP-1=nan", std::nullopt},
      {"DP-1=", std::nullopt},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(win16::WholeScreenScaleFactors(c.text), c.whole) << '"' << c.text << '"';
  }
}

TEST(ScaleFactorTest, TheEnvironmentIsRewrittenBeforeQtReadsIt) {
  setenv("QT_SCALE_FACTOR", "1.5", 1);
  // The -1 spoils this whole list, so the variable must be gone afterwards, not left for Qt to
  // read.
  setenv("QT_SCREEN_SCALE_FACTORS", "-1;2", 1);
  setenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough", 1);
  win16::MakeScaleFactorsWhole();
  EXPECT_STREQ(std::getenv("QT_SCALE_FACTOR"), "2");
  EXPECT_EQ(std::getenv("QT_SCREEN_SCALE_FACTORS"), nullptr);
  EXPECT_EQ(std::getenv("QT_SCALE_FACTOR_ROUNDING_POLICY"), nullptr);
  // Of the three variables only this one is still set after the call.
  unsetenv("QT_SCALE_FACTOR");
}

}  // namespace
