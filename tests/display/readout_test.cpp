// What the well shows, read back from the window's surface: the dim cells
// of the panel until a sample, the glyphs of each sample's digits (stars
// for digits outside 0..9), the panel around them never touched; and the
// same in words, as screen readers find the panel.
#include <QImage>
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "core/monitor_state.h"
#include "core/sample.h"
#include "display/art_files.h"
#include "display/panel.h"
#include "shell/program_host.h"
#include "support/win16/user_test.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"

namespace {

using art::CellsShown;
using art::kStar;
using art::PanelAsShown;

constexpr const char* kNoReading = "CPU Temperature, no reading";
// Used for readings above 999, for those below zero and for a sample that yields no temperature.
constexpr const char* kOutOfRange = "CPU Temperature, out of range";

// The readout as screen readers find it: the panel's name.
std::string Words(const ProgramHost& host) {
  const win16::test::AccessibleFacts facts = win16::test::DescribeClientAccessible(host.Window());
  EXPECT_EQ(facts.role, win16::test::AccessibleRole::kGraphic);
  return facts.name;
}

// Each test gets a host of its own with the window already up. A failed ASSERT in SetUp keeps the
// test body from running; without the glyph art, for one, every cell would read as kNoGlyph.
class Readout : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(art::Glyph(0).isNull()) << "the glyph art is missing";
    ASSERT_TRUE(host_.Start());
    ASSERT_EQ(host_.Surface().size(), QSize(art::kClientWidth, art::kClientHeight));
  }
  ProgramHost host_;
};

TEST_F(Readout, ShowsTheDimCellsUntilTheFirstSample) {
  const QImage shown = host_.Surface();
  // QImage's == also compares formats, so the surface is converted to the panel's before the two
  // are compared whole.
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), PanelAsShown());
  EXPECT_EQ(Words(host_), kNoReading);
}

// Calls SplitDigits and DrawReadout directly, without a sample. The expected cells follow division
// that truncates toward zero: 1234 gives 12, 3, 4, and the 12 becomes a star; -25 gives 0, -2, -5,
// so two stars. One star is enough for the words to say out of range. The window is not repainted
// between cases, so each drawing must cover the one before.
TEST_F(Readout, DrawsEachTemperaturesCellsAndNothingAroundThem) {
  const struct {
    int16_t temperature;
    std::array<int, 3> cells;
    const char* words;
  } kCases[] = {
      {5, {0, 0, 5}, "CPU Temperature 5 \u00B0F"},
      {72, {0, 7, 2}, "CPU Temperature 72 \u00B0F"},
      {999, {9, 9, 9}, "CPU Temperature 999 \u00B0F"},
      {0, {0, 0, 0}, "CPU Temperature 0 \u00B0F"},
      {1000, {kStar, 0, 0}, kOutOfRange},
      {1234, {kStar, 3, 4}, kOutOfRange},
      {-5, {0, 0, kStar}, kOutOfRange},
      {-10, {0, kStar, 0}, kOutOfRange},
      {-25, {0, kStar, kStar}, kOutOfRange},
      {-100, {kStar, 0, 0}, kOutOfRange},
      {-123, {kStar, kStar, kStar}, kOutOfRange},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.temperature);
    int16_t htovalue[3];
    SplitDigits(c.temperature, htovalue);
    DrawReadout(host_.Window(), htovalue);
    const QImage shown = host_.Surface();
    EXPECT_EQ(CellsShown(shown), c.cells);
    EXPECT_EQ(art::PixelsWrongOutsideCells(shown), 0);
    EXPECT_EQ(Words(host_), c.words);
  }
}

// Takes the whole path from joystick position to temperature, digits and words. Reading 6 is
// 276.13 °C, which is 529.03 °F and shows as 529.
TEST_F(Readout, ShowsEachSampleTakenFromTheJoystick) {
  const struct {
    int reading;
    std::array<int, 3> cells;
    const char* words;
  } kCases[] = {{500, {0, 7, 7}, "CPU Temperature 77 \u00B0F"},
                {50, {1, 8, 5}, "CPU Temperature 185 \u00B0F"},
                {6, {5, 2, 9}, "CPU Temperature 529 \u00B0F"},
                {0, {0, 3, 2}, "CPU Temperature 32 \u00B0F"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reading);
    ASSERT_TRUE(host_.Sample(PositionFor(c.reading)));
    EXPECT_EQ(CellsShown(host_.Surface()), c.cells);
    EXPECT_EQ(Words(host_), c.words);
  }
}

TEST_F(Readout, ShowsStarsAndLeavesTheAlarmAloneWhenTheCalibrationIsZero) {
  ASSERT_TRUE(host_.Sample(PositionFor(500)));
  // 77 would now give the Level 1 warning, were the alarm evaluated.
  Level1 = 50;
  // Levels and calibration change only after the first sample, so its 77 cannot itself set off the
  // warning that the checks below expect not to find. With Level 2 at 300, only Level 1 could be
  // due.
  Level2 = 300;
  CalibrateA = 0.0;
  ASSERT_TRUE(host_.Sample(PositionFor(500)));
  EXPECT_EQ(CellsShown(host_.Surface()), (std::array<int, 3>{kStar, kStar, kStar}));
  EXPECT_EQ(Words(host_), kOutOfRange) << "the last real temperature is not on show";
  EXPECT_EQ(Temperature, 77) << "the last real temperature is kept";
  EXPECT_TRUE(win16::TakeRecordedSounds().empty());
  EXPECT_EQ(SentAlert, 0);
}

// A repaint puts back the bare panel and does not redraw the last digits, so picture and words
// both return to no reading until the next sample.
TEST_F(Readout, RepaintingThePanelDimsTheCellsAgain) {
  ASSERT_TRUE(host_.Sample(PositionFor(500)));
  ASSERT_EQ(CellsShown(host_.Surface()), (std::array<int, 3>{0, 7, 7}));
  host_.Uncover();
  EXPECT_EQ(CellsShown(host_.Surface()),
            (std::array<int, 3>{art::kNoGlyph, art::kNoGlyph, art::kNoGlyph}));
  EXPECT_EQ(host_.Surface().convertToFormat(QImage::Format_RGB32), PanelAsShown());
  EXPECT_EQ(Words(host_), kNoReading);
  ASSERT_TRUE(host_.Sample(PositionFor(50)));
  EXPECT_EQ(CellsShown(host_.Surface()), (std::array<int, 3>{1, 8, 5}));
  EXPECT_EQ(Words(host_), "CPU Temperature 185 \u00B0F");
}

TEST_F(Readout, DrawsNothingWithoutItsMemoryContext) {
  // As inside window creation, before the memory context exists.
  const HDC made = hMemoryDC;
  hMemoryDC = nullptr;
  const int16_t htovalue[3] = {1, 2, 3};
  DrawReadout(host_.Window(), htovalue);
  // Put back before the checks, with no assertion in between that could leave the test early, so
  // the rest of the program has its context again.
  hMemoryDC = made;
  EXPECT_EQ(host_.Surface().convertToFormat(QImage::Format_RGB32), PanelAsShown());
  EXPECT_EQ(Words(host_), kNoReading);
}

TEST_F(Readout, AReadingTooHotToShowIsOutOfRangeInWordsToo) {
  // Just above the calibration's zero resistance the thermistor model gives
  // well over 999 degrees.
  CalibrateA = 599.4;
  ASSERT_TRUE(host_.Sample(PositionFor(6)));
  // Makes sure the model really went past three digits; otherwise the checks below would not be
  // testing this case.
  ASSERT_GT(Temperature, 999);
  // Above 999 the hundreds digit is at least 10, hence the star. The other two cells depend on the
  // exact temperature and are not checked.
  EXPECT_EQ(CellsShown(host_.Surface())[0], kStar);
  EXPECT_EQ(Words(host_), kOutOfRange);
}

}  // namespace
