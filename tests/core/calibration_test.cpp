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
