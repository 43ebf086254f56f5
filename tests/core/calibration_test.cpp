// The calibration reading: the last sample's port reading becomes CalibrateA,
// and from then on that reading converts to 99 000 ohms and shows 077.
#include "core/calibration.h"

#include <gtest/gtest.h>

#include "core/monitor_state.h"
#include "core/sample.h"

namespace {

int32_t PositionFor(int reading) { return reading * 64 + 32; }

TEST(Calibration, TheLastReadingBecomesTheCalibrationAndThenReads077) {
  for (int reading : {512, 500, 1023, 37, 2}) {
    SCOPED_TRACE(reading);
    ResetMonitorState();
    int16_t htovalue[3];
    ProcessSample(PositionFor(900), htovalue);
    ProcessSample(PositionFor(reading), htovalue);  // the plug, last before OK
    EXPECT_EQ(TakeCalibrationReading(), reading);
    EXPECT_EQ(CalibrateA, static_cast<double>(reading));
    EXPECT_DOUBLE_EQ(CalcResistance(reading), 99000.0);
    ASSERT_TRUE(ProcessSample(PositionFor(reading), htovalue));
    EXPECT_EQ(htovalue[0], 0);
    EXPECT_EQ(htovalue[1], 7);
    EXPECT_EQ(htovalue[2], 7);
  }
}

TEST(Calibration, BeforeAnySampleTheStartReadingOneIsTaken) {
  ResetMonitorState();
  EXPECT_EQ(TakeCalibrationReading(), 1);
  EXPECT_EQ(CalibrateA, 1.0);
}

TEST(Calibration, AReadingOfZeroIsTakenAsItIs) {
  ResetMonitorState();
  int16_t htovalue[3];
  ProcessSample(PositionFor(0), htovalue);
  EXPECT_EQ(TakeCalibrationReading(), 0);
  EXPECT_EQ(CalibrateA, 0.0);
}

}  // namespace

namespace {

// A sensor read directly reports under the default calibration, so a stored
// calibration (a plug's, or one taken by mistake) must not touch it; on a
// port interface the calibration is what fits the thermistor.
TEST(Calibration, AppliesToAPortInterfaceOnly) {
  const struct {
    int16_t port_interface;
    double calibration;
    int reading;
    int16_t shown;
  } kCases[] = {
      {0, 168.0, 500, 77}, {0, 168.0, 250, 105}, {0, 0.0, 500, 77},   {0, 500.0, 500, 77},
      {1, 168.0, 500, 42}, {1, 500.0, 500, 77},  {1, 512.0, 512, 77},  // 42: 296 619 ohms
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "port " << c.port_interface << ", Calibrate "
                                    << c.calibration << ", reading " << c.reading);
    ResetMonitorState();
    PortInterface = c.port_interface;
    CalibrateA = c.calibration;
    int16_t htovalue[3];
    ASSERT_TRUE(ProcessSample(PositionFor(c.reading), htovalue));
    EXPECT_EQ(Temperature, c.shown);
    EXPECT_EQ(CalibrateA, c.calibration) << "the stored calibration stays for a port interface";
  }
}

}  // namespace
