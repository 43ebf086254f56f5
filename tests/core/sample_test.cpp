/*
 * Checks the conversion from an X position to three digits, step by step and then as a whole
 * through ProcessSample. A position gives a ten-bit reading, CalibrateA scales it to ohms, and the
 * ohms become Celsius, Fahrenheit, a truncated 16-bit temperature and its digits. The steps share
 * global state: CalibrateA is an input, while PortReading and Temperature keep the last results.
 * The fixture therefore resets the globals before each of its tests, and tests that need another
 * calibration set it after that. The last test covers the reset itself.
 */
#include "core/sample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/monitor_state.h"

namespace {

class SampleTest : public testing::Test {
 protected:
  void SetUp() override { ResetMonitorState(); }
};

// X position whose top ten bits are the given reading.
int32_t PositionFor(int reading, int low_bits = 0) { return (reading << 6) | low_bits; }

// The temperature is truncated, not rounded: reading 250 gives 105.998 °F and must show 105.
struct ConversionCase {
  int reading;
  double resistance;
  double celsius;  // to two places
  double fahrenheit;
  int16_t temperature;
  int16_t digits[3];
};

// Under the start calibration of 500 one count is worth 200 ohms, less a fixed 1000: reading 250
// is 250 * 200 - 1000 = 49 000 ohms. Readings 0 and 5 therefore give no positive resistance and
// fall back to 0 °C, which shows as 032.
TEST_F(SampleTest, DefaultCalibrationTable) {
  const ConversionCase cases[] = {
      {0, -1000, 0, 32, 32, {0, 3, 2}},
      {5, 0, 0, 32, 32, {0, 3, 2}},
      {6, 200, 276.13, 529.03, 529, {5, 2, 9}},
      {10, 1000, 170.66, 339.19, 339, {3, 3, 9}},
      {50, 9000, 85.09, 185.17, 185, {1, 8, 5}},
      {100, 19000, 64.46, 148.03, 148, {1, 4, 8}},
      {250, 49000, 41.11, 105.998, 105, {1, 0, 5}},
      {500, 99000, 25.18, 77.32, 77, {0, 7, 7}},
      {1023, 203600, 11.27, 52.29, 52, {0, 5, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading);
    const double r = CalcResistance(c.reading);
    EXPECT_EQ(r, c.resistance);  // exact, including 0 for reading 5
    const double celsius = CalcTemperature(r);
    EXPECT_NEAR(celsius, c.celsius, 0.005);
    const double f = CelsiusToFahrenheit(celsius);
    // Reading 250 lies just under a whole degree. A tolerance of 0.005 would let 106.003 pass,
    // which truncates to 106 instead of 105.
    EXPECT_NEAR(f, c.fahrenheit, c.reading == 250 ? 0.0005 : 0.005);

    int16_t digits[3] = {99, 99, 99};
    // The low bits 0x2A (42) stay below 64, so they must not change the reading.
    ASSERT_TRUE(ProcessSample(PositionFor(c.reading, 0x2A), digits));
    EXPECT_EQ(PortReading, c.reading);
    EXPECT_EQ(Temperature, c.temperature);
    EXPECT_EQ(digits[0], c.digits[0]);
    EXPECT_EQ(digits[1], c.digits[1]);
    EXPECT_EQ(digits[2], c.digits[2]);
  }
}

// One reading spans 64 positions: 65471 is 1022 * 64 + 63, the last position of 1022, and 65472
// starts 1023.
TEST_F(SampleTest, PortValueUsesOnlyTheTopTenBitsOfX) {
  struct {
    int32_t lParam;
    int16_t reading;
  } const cases[] = {
      {0, 0},
      {63, 0},
      {64, 1},
      {65471, 1022},
      {65472, 1023},
      {65535, 1023},
      {static_cast<int32_t>(0xFFFF0000u), 0},     // Y plays no part
      {static_cast<int32_t>(0x12348000u), 512},   // Y in the high word
      {static_cast<int32_t>(0xFFFFFFFFu), 1023},  // negative lParam
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lParam);
    EXPECT_EQ(GetPortValue(c.lParam), c.reading);
  }
}

TEST_F(SampleTest, NonPositiveOrNonFiniteGivesZeroCelsius) {
  // NaN is unequal to everything, so a result that let it through would fail the comparison with
  // 0.
  const double cases[] = {0.0,
                          -0.0,
                          -1000.0,
                          -1e-300,
                          std::numeric_limits<double>::quiet_NaN(),
                          -std::numeric_limits<double>::infinity()};
  for (double r : cases) {
    SCOPED_TRACE(r);
    EXPECT_EQ(CalcTemperature(r), 0.0);
  }
  // A tiny positive resistance makes R^C huge but finite: no wrap to 0.
  EXPECT_GT(CalcTemperature(1e-300), 1e80);
  // +infinity: B^R is 0 and R^C is 0, both finite, so the product is 0.
  EXPECT_EQ(CalcTemperature(std::numeric_limits<double>::infinity()), 0.0);
}

// The fraction is dropped first, then the low 16 bits are kept: 40000.9 becomes 40000, and 40000 -
// 65536 = -25536. The results for 1e300 and -1e300 are the low halves of the largest and smallest
// 32-bit integers, -1 and 0.
TEST_F(SampleTest, TruncationTowardZeroAndSixteenBitWrap) {
  struct {
    double fahrenheit;
    int16_t temperature;
  } const cases[] = {
      {105.998, 105},    {77.32, 77},      {-0.9, 0},
      {-5.7, -5},        {32767.9, 32767}, {32768.0, -32768},
      {40000.9, -25536}, {65536.5, 0},     {-32769.0, 32767},
      {1e300, -1},       {-1e300, 0},      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fahrenheit);
    EXPECT_EQ(TruncateTemperature(c.fahrenheit), c.temperature);
  }
}

// The first place holds everything above the tens, so 1234 gives 12, 3, 4. Division truncates
// toward zero and each place carries the sign: -25 gives 0, -2, -5.
TEST_F(SampleTest, DigitSplitWithSignedDivision) {
  struct {
    int16_t value;
    int16_t digits[3];
  } const cases[] = {
      {0, {0, 0, 0}},           {5, {0, 0, 5}},     {72, {0, 7, 2}},      {999, {9, 9, 9}},
      {1000, {10, 0, 0}},       {1234, {12, 3, 4}}, {-5, {0, 0, -5}},     {-10, {0, -1, 0}},
      {-25, {0, -2, -5}},       {-100, {-1, 0, 0}}, {-123, {-1, -2, -3}}, {32767, {327, 6, 7}},
      {-32768, {-327, -6, -8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    int16_t digits[3];
    SplitDigits(c.value, digits);
    EXPECT_EQ(digits[0], c.digits[0]);
    EXPECT_EQ(digits[1], c.digits[1]);
    EXPECT_EQ(digits[2], c.digits[2]);
  }
}

TEST_F(SampleTest, CalibrationChangesTheScale) {
  // With the plug's reading as calibration, that reading is 99 000 ohms: 077.
  for (int plug : {1, 100, 512, 1023}) {
    SCOPED_TRACE(plug);
    CalibrateA = plug;
    // Dividing by the calibration and multiplying back may round, so the result is compared with a
    // tolerance.
    EXPECT_NEAR(CalcResistance(plug), 99000, 1e-6);
    int16_t digits[3];
    ASSERT_TRUE(ProcessSample(PositionFor(plug), digits));
    EXPECT_EQ(Temperature, 77);
  }
}

TEST_F(SampleTest, SameReadingFollowsTheCalibrationAndSetsTheTemperature) {
  // One position, converted again whenever the calibration under it
  // changes, and never left to an earlier sample's temperature.
  struct Step {
    double calibrate_a;
    int16_t temperature;
  };
  // Reading 500 under calibration 100 is 500 * 1000 - 1000 = 499 000 ohms, hence 34. The repeated
  // steps would catch a conversion skipped because neither input had changed.
  const Step steps[] = {{500, 77}, {500, 77}, {100, 34}, {100, 34}, {500, 77}, {1023, 106}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.calibrate_a);
    CalibrateA = step.calibrate_a;
    Temperature = -999;  // whatever changed it meanwhile, the sample sets it
    int16_t digits[3] = {9, 9, 9};
    ASSERT_TRUE(ProcessSample(PositionFor(500), digits));
    EXPECT_EQ(Temperature, step.temperature);
    EXPECT_EQ(digits[0] * 100 + digits[1] * 10 + digits[2], step.temperature);
  }
}

TEST_F(SampleTest, ZeroCalibrationShowsNoReadingAndKeepsTemperature) {
  int16_t digits[3];
  // A good sample first, so that there is a temperature to keep once the calibration is 0.
  ASSERT_TRUE(ProcessSample(PositionFor(500), digits));
  ASSERT_EQ(Temperature, 77);
  CalibrateA = 0;
  for (int reading : {0, 1, 500, 1023}) {
    SCOPED_TRACE(reading);
    EXPECT_FALSE(ProcessSample(PositionFor(reading), digits));
    EXPECT_EQ(PortReading, reading);  // still taken, so calibration can mend it
    EXPECT_EQ(Temperature, 77);
    for (int16_t d : digits) EXPECT_EQ(d, kNoReadingDigit);
  }
}

TEST(MonitorStateTest, ResetGivesStartValues) {
  // Each value set here differs from its start value, so a variable the reset missed would show.
  Level2 = Level1 = Normal = 5;
  CalibrateA = 1;
  DisableAlarm = UseWaveFile = Continuous = SentAlert = UserAlertedLow = UserAlertedHigh = 1;
  AlertLow = AlertHigh = 0;
  ResetMonitorState();
  EXPECT_EQ(Level2, 999);
  EXPECT_EQ(Level1, 999);
  EXPECT_EQ(Normal, 999);
  EXPECT_EQ(Temperature, 1);
  EXPECT_EQ(PortReading, 1);
  EXPECT_EQ(CalibrateA, 500.0);
  EXPECT_EQ(DisableAlarm, 0);
  EXPECT_EQ(UseWaveFile, 0);
  EXPECT_EQ(AlertLow, 1);
  EXPECT_EQ(AlertHigh, 1);
  EXPECT_EQ(Continuous, 0);
  EXPECT_EQ(SentAlert, 0);
  EXPECT_EQ(UserAlertedLow, 0);
  EXPECT_EQ(UserAlertedHigh, 0);
}

}  // namespace
