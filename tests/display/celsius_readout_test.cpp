// The readout in degrees Celsius: whole degrees truncated toward zero, on
// the panel whose legend reads °C, switched from the Options menu and kept
// in the settings file. Read back from the window's surface.
#include <QImage>
#include <QTest>
#include <array>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "core/monitor_state.h"
#include "core/sample.h"
#include "display/art_files.h"
#include "res/resource_ids.h"
#include "shell/program_host.h"
#include "shell/shell_test_support.h"
#include "support/win16/menu_test.h"
#include "support/win16/user_test.h"

namespace {

using art::CellsShown;

// The F's box in the legend, where the two panels may differ.
constexpr QRect kLetterBox(133, 62, 14, 19);

QImage PanelWithLegend(const char* name) {
  return art::Bitmap(name).copy(0, 0, art::kClientWidth, art::kClientHeight);
}

bool ShowsPanel(const QImage& shown, const char* name) {
  const QImage panel = PanelWithLegend(name);
  const QRect legend(120, 60, 30, 24);
  return art::Contains(shown, panel.copy(legend), legend.x(), legend.y());
}

std::string Words(const ProgramHost& host) {
  return win16::test::DescribeClientAccessible(host.Window()).name;
}

bool CelsiusChecked(ProgramHost& host) {
  for (const win16::test::MenuItemFacts& item : host.PopupItems(Qt::Key_O))
    if (item.id == IDM_CELSIUS) return item.checked;
  ADD_FAILURE() << "no Degrees Celsius in the Options popup";
  return false;
}

TEST(CelsiusPanel, DiffersFromTheFahrenheitOneInTheLegendsLetterAlone) {
  const QImage fahrenheit = art::Bitmap("ControlPanel");
  const QImage celsius = art::Bitmap("ControlPanelCelsius");
  ASSERT_FALSE(celsius.isNull()) << "no Celsius panel among the resources";
  ASSERT_EQ(celsius.size(), fahrenheit.size());
  int differing = 0;
  for (int y = 0; y < celsius.height(); ++y) {
    for (int x = 0; x < celsius.width(); ++x) {
      if (celsius.pixel(x, y) == fahrenheit.pixel(x, y)) continue;
      ++differing;
      EXPECT_TRUE(kLetterBox.contains(x, y)) << x << ", " << y;
    }
  }
  EXPECT_GT(differing, 20) << "the letter is the same";
  // The C fills its box as the F does: ink in its top and bottom rows and
  // its left column, black ink on the face.
  auto ink_in_row = [&](int y) {
    for (int x = kLetterBox.left(); x <= kLetterBox.right(); ++x)
      if (qRed(celsius.pixel(x, y)) == 0) return true;
    return false;
  };
  EXPECT_TRUE(ink_in_row(kLetterBox.top()));
  EXPECT_TRUE(ink_in_row(kLetterBox.bottom()));
  EXPECT_EQ(celsius.pixel(kLetterBox.left(), 70) & 0xFFFFFFu, 0u);
}

class CelsiusReadout : public testing::Test {
 protected:
  void SetUp() override { shell_test::WriteSettings("[Settings]\nCelsius=1\n"); }
  ProgramHost host_;
};

TEST_F(CelsiusReadout, ShowsWholeDegreesCelsiusUnderTheCelsiusLegend) {
  ASSERT_TRUE(host_.Start());
  EXPECT_EQ(ShowCelsius, 1);
  EXPECT_TRUE(ShowsPanel(host_.Surface(), "ControlPanelCelsius"));
  const struct {
    int reading;
    std::array<int, 3> cells;  // the model's Celsius, truncated toward zero
    const char* words;
  } kSamples[] = {
      {500, {0, 2, 5}, "CPU Temperature 25 \u00B0C"},   // 25.18 °C, 77 °F
      {250, {0, 4, 1}, "CPU Temperature 41 \u00B0C"},   // 41.11 °C, 105 °F
      {100, {0, 6, 4}, "CPU Temperature 64 \u00B0C"},   // 64.46 °C
      {6, {2, 7, 6}, "CPU Temperature 276 \u00B0C"},    // 276.13 °C
      {1023, {0, 1, 1}, "CPU Temperature 11 \u00B0C"},  // 11.27 °C
      {3, {0, 0, 0}, "CPU Temperature 0 \u00B0C"},      // a shorted sensor: 0 °C, 32 °F
  };
  for (const auto& sample : kSamples) {
    SCOPED_TRACE(sample.reading);
    ASSERT_TRUE(host_.Sample(PositionFor(sample.reading)));
    EXPECT_EQ(CellsShown(host_.Surface()), sample.cells);
    EXPECT_EQ(Words(host_), sample.words);
    // The alarm still works in Fahrenheit.
    const double celsius = CalcTemperature(CalcResistance(sample.reading));
    EXPECT_EQ(Temperature, static_cast<int16_t>(std::trunc(celsius * 9 / 5 + 32)));
  }
}

TEST_F(CelsiusReadout, TheOptionSwitchesAndIsKept) {
  shell_test::WriteSettings("[Settings]\nWave=0\n");
  ASSERT_TRUE(host_.Start());
  ASSERT_TRUE(host_.Sample(PositionFor(500)));
  EXPECT_EQ(CellsShown(host_.Surface()), (std::array<int, 3>{0, 7, 7}));
  EXPECT_TRUE(ShowsPanel(host_.Surface(), "ControlPanel"));
  EXPECT_FALSE(CelsiusChecked(host_)) << "absent from the file: Fahrenheit";

  const struct {
    bool celsius;
    std::array<int, 3> cells;
    const char* panel;
    const char* file;
  } kSteps[] = {
      {true, {0, 2, 5}, "ControlPanelCelsius", "[Settings]\nWave=0\nCelsius=1\n"},
      {false, {0, 7, 7}, "ControlPanel", "[Settings]\nWave=0\nCelsius=0\n"},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.celsius);
    ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_D));
    EXPECT_EQ(ShowCelsius, step.celsius ? 1 : 0);
    EXPECT_EQ(CelsiusChecked(host_), step.celsius);
    EXPECT_EQ(shell_test::SettingsText(), step.file);
    EXPECT_TRUE(ShowsPanel(host_.Surface(), step.panel)) << "the legend at once";
    ASSERT_TRUE(host_.Sample(PositionFor(500)));
    EXPECT_EQ(CellsShown(host_.Surface()), step.cells);
  }
}

}  // namespace
