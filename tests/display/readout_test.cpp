// What the well shows, read back from the window's surface: the dim cells
// of the panel until a sample, the glyphs of each sample's digits (stars
// for digits outside 0..9), the panel around them never touched.
#include <QImage>
#include <array>

#include <gtest/gtest.h>

#include "core/monitor_state.h"
#include "core/sample.h"
#include "display/art_files.h"
#include "display/panel.h"
#include "shell/program_host.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"

namespace {

constexpr int kClientWidth = 192;
constexpr int kClientHeight = 134;
constexpr int kStar = -1;

// The client area as the panel alone would show it: its face, bevel and
// all, down to where the window's client area ends.
QImage PanelAsShown() {
  return art::Bitmap("ControlPanel").copy(0, 0, kClientWidth, kClientHeight);
}

bool InCell(int x, int y) {
  for (int left : xcoord) {
    if (x >= left && x < left + 18 && y >= kReadoutTop && y < kReadoutTop + 25) return true;
  }
  return false;
}

// Pixels outside the three cells where `shown` differs from `expected`.
int PixelsWrongAroundCells(const QImage& shown, const QImage& expected) {
  int wrong = 0;
  for (int y = 0; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) {
      if (!InCell(x, y) && (shown.pixel(x, y) & 0xFFFFFFu) != (expected.pixel(x, y) & 0xFFFFFFu)) {
        ++wrong;
      }
    }
  }
  return wrong;
}

// Which glyph each cell shows: 0..9, kStar, or -2 for none of them.
std::array<int, 3> CellsShown(const QImage& shown) {
  std::array<int, 3> cells{};
  for (int counter = 0; counter < 3; ++counter) {
    cells[counter] = -2;
    for (int digit = kStar; digit <= 9; ++digit) {
      if (art::Contains(shown, art::Glyph(digit), xcoord[counter], kReadoutTop)) {
        cells[counter] = digit;
      }
    }
  }
  return cells;
}

class Readout : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(art::Glyph(0).isNull()) << "the glyph art is missing";
    ASSERT_TRUE(host_.Start());
    ASSERT_EQ(host_.Surface().size(), QSize(kClientWidth, kClientHeight));
  }
  ProgramHost host_;
};

TEST_F(Readout, ShowsTheDimCellsUntilTheFirstSample) {
  const QImage shown = host_.Surface();
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), PanelAsShown());
}

TEST_F(Readout, DrawsEachTemperaturesCellsAndNothingAroundThem) {
  const struct {
    int16_t temperature;
    std::array<int, 3> cells;
  } kCases[] = {
      {5, {0, 0, 5}},        {72, {0, 7, 2}},
      {999, {9, 9, 9}},      {1000, {kStar, 0, 0}},
      {1234, {kStar, 3, 4}}, {-5, {0, 0, kStar}},
      {-10, {0, kStar, 0}},  {-25, {0, kStar, kStar}},
      {-100, {kStar, 0, 0}}, {-123, {kStar, kStar, kStar}},
  };
  const QImage panel = PanelAsShown();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.temperature);
    int16_t htovalue[3];
    SplitDigits(c.temperature, htovalue);
    DrawReadout(host_.Window(), htovalue);
    const QImage shown = host_.Surface();
    EXPECT_EQ(CellsShown(shown), c.cells);
    EXPECT_EQ(PixelsWrongAroundCells(shown, panel), 0);
  }
}

TEST_F(Readout, ShowsEachSampleTakenFromTheJoystick) {
  const struct {
    int reading;
    std::array<int, 3> cells;
  } kCases[] = {{500, {0, 7, 7}}, {50, {1, 8, 5}}, {6, {5, 2, 9}}, {0, {0, 3, 2}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.reading);
    host_.Sample(PositionFor(c.reading));
    EXPECT_EQ(CellsShown(host_.Surface()), c.cells);
  }
}

TEST_F(Readout, ShowsStarsAndLeavesTheAlarmAloneWhenTheCalibrationIsZero) {
  host_.Sample(PositionFor(500));
  // 77 would now give the Level 1 warning, were the alarm evaluated.
  Level1 = 50;
  Level2 = 300;
  CalibrateA = 0.0;
  host_.Sample(PositionFor(500));
  EXPECT_EQ(CellsShown(host_.Surface()), (std::array<int, 3>{kStar, kStar, kStar}));
  EXPECT_EQ(Temperature, 77) << "the last real temperature is kept";
  EXPECT_TRUE(win16::TakeRecordedSounds().empty());
  EXPECT_EQ(SentAlert, 0);
}

TEST_F(Readout, RepaintingThePanelDimsTheCellsAgain) {
  host_.Sample(PositionFor(500));
  ASSERT_EQ(CellsShown(host_.Surface()), (std::array<int, 3>{0, 7, 7}));
  host_.Uncover();
  EXPECT_EQ(CellsShown(host_.Surface()), (std::array<int, 3>{-2, -2, -2}));
  EXPECT_EQ(host_.Surface().convertToFormat(QImage::Format_RGB32), PanelAsShown());
  host_.Sample(PositionFor(50));
  EXPECT_EQ(CellsShown(host_.Surface()), (std::array<int, 3>{1, 8, 5}));
}

TEST_F(Readout, DrawsNothingWithoutItsMemoryContext) {
  // As inside window creation, before the memory context exists.
  const HDC made = hMemoryDC;
  hMemoryDC = nullptr;
  const int16_t htovalue[3] = {1, 2, 3};
  DrawReadout(host_.Window(), htovalue);
  hMemoryDC = made;
  EXPECT_EQ(host_.Surface().convertToFormat(QImage::Format_RGB32), PanelAsShown());
}

}  // namespace
