// The virtual sensors' positions, checked through the monitor's own sample
// conversion: what the program shows must be the temperature they stand for.
#include "win16/mmsystem/joystick/thermistor_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/monitor_state.h"
#include "core/sample.h"
#include "win16/mmsystem/joystick/sim/sim_sensor.h"

namespace {

// Celsius the program computes for a port reading under the default calibration.
double ProgramCelsius(int reading) { return CalcTemperature(CalcResistance(reading)); }

TEST(ThermistorPort, TheProgramShowsTheTemperatureWithinOneReadingStep) {
  ResetMonitorState();
  for (double celsius = 12; celsius <= 270; celsius += 0.125) {
    WORD x = win16::ThermistorPositionForCelsius(celsius);
    int reading = GetPortValue(x);
    ASSERT_GE(reading, 6);
    ASSERT_LE(reading, 1023);
    double shown = ProgramCelsius(reading);
    double error = std::fabs(shown - celsius);
    // No neighbouring reading would have shown it better, so it is off by
    // at most one step between readings.
    double step = 0;
    for (int neighbour : {reading - 1, reading + 1}) {
      if (neighbour < 6 || neighbour > 1023) continue;
      EXPECT_LE(error, std::fabs(ProgramCelsius(neighbour) - celsius)) << celsius;
      step = std::max(step, std::fabs(ProgramCelsius(neighbour) - shown));
    }
    EXPECT_LE(error, step) << celsius;
  }
}

TEST(ThermistorPort, ShowsEverydayTemperaturesToTheDegreeFahrenheit) {
  ResetMonitorState();
  for (int celsius : {30, 45, 60, 75, 90}) {
    int16_t digits[3];
    ASSERT_TRUE(ProcessSample(win16::ThermistorPositionForCelsius(celsius), digits));
    double fahrenheit = celsius * 9.0 / 5 + 32;
    EXPECT_NEAR(Temperature, fahrenheit, 2) << celsius;
  }
}

TEST(ThermistorPort, StaysOnTheScaleBeyondTheReadableRange) {
  const std::pair<double, int> cases[] = {
      {1000, 6},
      {276.2, 6},
      {11.0, 1023},
      {-40, 1023},
      {std::numeric_limits<double>::infinity(), 6},
      {-std::numeric_limits<double>::infinity(), 1023},
      {std::numeric_limits<double>::quiet_NaN(), 1023},
  };
  for (const auto& [celsius, reading] : cases) {
    WORD x = win16::ThermistorPositionForCelsius(celsius);
    EXPECT_EQ(x >> 6, reading) << celsius;
    EXPECT_EQ(x & 63, 32) << "the middle of the reading's span, " << celsius;
  }
}

TEST(ThermistorPort, HotterMeansALowerPosition) {
  WORD previous = 0;
  for (double celsius = 300; celsius >= 0; celsius -= 0.5) {
    WORD x = win16::ThermistorPositionForCelsius(celsius);
    EXPECT_GE(x, previous) << celsius;
    previous = x;
  }
}

TEST(SimSensor, WandersBetweenThirtyAndEightyOverAFewMinutes) {
  double coolest = 1000;
  double hottest = -1000;
  for (double seconds = 0; seconds < 3600; seconds += 0.25) {
    double celsius = win16::SimCelsiusAt(seconds);
    ASSERT_GE(celsius, win16::kSimCoolestCelsius) << seconds;
    ASSERT_LE(celsius, win16::kSimHottestCelsius) << seconds;
    if (seconds < 300) {
      coolest = std::min(coolest, celsius);
      hottest = std::max(hottest, celsius);
    }
    // A temperature, not noise: small steps from one poll to the next.
    EXPECT_LT(std::fabs(win16::SimCelsiusAt(seconds + 0.05) - celsius), 0.1) << seconds;
  }
  // Within five minutes it has been through most of its range.
  EXPECT_LT(coolest, 40);
  EXPECT_GT(hottest, 70);
}

TEST(SimSensor, ReportsThroughThePort) {
  auto driver = win16::SimCreate();
  std::string why;
  ASSERT_TRUE(driver->Open(&why));
  ResetMonitorState();
  std::optional<win16::JoyPosition> position = driver->Poll();
  ASSERT_TRUE(position);
  double shown = ProgramCelsius(GetPortValue(position->x));
  EXPECT_GE(shown, win16::kSimCoolestCelsius - 1);
  EXPECT_LE(shown, win16::kSimHottestCelsius + 1);
}

}  // namespace
