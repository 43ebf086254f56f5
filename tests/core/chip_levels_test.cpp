// The levels a new user starts with, from the chip's limits, and whole
// levels between the two scales.
#include "core/chip_levels.h"

#include <gtest/gtest.h>

#include "core/monitor_state.h"
#include "core/temperature_units.h"

namespace {

TEST(ChipLevels, FollowTheRuleForEveryKindOfChip) {
  const struct {
    const char* chip;
    std::optional<int32_t> max, critical;
    int16_t level2, level1, normal;  // degrees Fahrenheit
  } kCases[] = {
      // Level 1 at max 80 °C (176), Level 2 at 100 - 5 = 95 °C (203), Normal 60 °C (140).
      {"coretemp, max below crit", 80000, 100000, 203, 176, 140},
      // No max: Level 1 at 100 - 15 = 85 °C (185), Normal 65 °C (149).
      {"a zone with a critical trip point only", std::nullopt, 100000, 203, 185, 149},
      // No crit: Level 2 at 70 + 10 = 80 °C (176).
      {"k10temp with a max only", 70000, std::nullopt, 176, 158, 122},
      // max at or above crit says nothing useful: 85 °C and 95 °C.
      {"max above crit", 105000, 100000, 203, 185, 149},
      {"max equal to crit", 100000, 100000, 203, 185, 149},
      // max 98 °C would be above Level 2 at 95 °C: Level 1 from crit too.
      {"max within 5 °C of crit", 98000, 100000, 203, 185, 149},
      // 92.5 °C is 198.5 °F: the level is 198, reached no later than 92.5 °C.
      {"half degrees", 72500, 97500, 198, 162, 126},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.chip);
    const std::optional<AlarmLevels> levels = LevelsFromChipLimits(c.max, c.critical);
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->level2, c.level2);
    EXPECT_EQ(levels->level1, c.level1);
    EXPECT_EQ(levels->normal, c.normal);
    EXPECT_GT(levels->level2, levels->level1) << "in Configure's order";
    EXPECT_GT(levels->level1, levels->normal);
  }
}

TEST(ChipLevels, NoLimitsGiveNoLevels) {
  EXPECT_FALSE(LevelsFromChipLimits(std::nullopt, std::nullopt));
}

TEST(TemperatureUnits, ACelsiusLevelComesBackAsItself) {
  for (int celsius = -300; celsius <= 600; ++celsius) {
    SCOPED_TRACE(celsius);
    const int fahrenheit = FahrenheitLevelForCelsius(celsius);
    EXPECT_EQ(CelsiusForFahrenheitLevel(fahrenheit), celsius);
    // Reached no later than the Celsius temperature: F(celsius) >= the level.
    EXPECT_LE(fahrenheit, celsius * 9.0 / 5 + 32);
    EXPECT_GT(fahrenheit + 1, celsius * 9.0 / 5 + 32);
  }
  const struct {
    int celsius, fahrenheit;
  } kKnown[] = {{0, 32}, {100, 212}, {90, 194}, {91, 195}, {-40, -40}, {-1, 30}, {37, 98}};
  for (const auto& k : kKnown) EXPECT_EQ(FahrenheitLevelForCelsius(k.celsius), k.fahrenheit);
  // A Fahrenheit level typed earlier shows as the Celsius level it lies in.
  const struct {
    int fahrenheit, celsius;
  } kShown[] = {{999, 538}, {200, 94}, {194, 90}, {195, 91}, {32, 0}, {31, 0}, {30, -1}};
  for (const auto& k : kShown) EXPECT_EQ(CelsiusForFahrenheitLevel(k.fahrenheit), k.celsius);
}

// The unit shown, for every word beside a number (the edit boxes' too).
TEST(TemperatureUnits, FollowTheCelsiusOption) {
  ResetMonitorState();
  EXPECT_STREQ(TemperatureUnit(), "\u00B0F");
  EXPECT_EQ(ShownLevel(200), 200);
  EXPECT_EQ(FahrenheitLevelForShown(200), 200);
  ShowCelsius = 1;
  EXPECT_STREQ(TemperatureUnit(), "\u00B0C");
  EXPECT_EQ(ShownLevel(200), 94);
  EXPECT_EQ(FahrenheitLevelForShown(94), 201);
  ShowCelsius = 2;  // a flag other than 1 is off, as every flag of the file
  EXPECT_STREQ(TemperatureUnit(), "\u00B0F");
  ResetMonitorState();
}

}  // namespace
