// The levels in degrees Celsius: Configure shows and takes them in °C, the
// file keeps them in °F, a level typed in °C fires by the time the readout
// shows it, and the alert speaks °C.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <optional>
#include <string>

#include "core/monitor_state.h"
#include "core/sample.h"
#include "res/resource_ids.h"
#include "shell/dialog_driver.h"
#include "shell/open_from_menu.h"
#include "shell/program_host.h"
#include "shell/shell_test_support.h"
#include "support/win16/user_test.h"

namespace {

struct Levels {
  std::string level2, level1, normal;
};

// Opens Configure, gives what it shows, and types `typed` then OK when set.
Levels Configure(ProgramHost& host, const std::optional<Levels>& typed = std::nullopt,
                 bool* accepted = nullptr) {
  Levels shown;
  shell_test::OpenFromMenu(host, Qt::Key_O, Qt::Key_C, dialogs::TemplateName(IDD_CONFIGURE),
                           [&](const win16::test::DialogFacts& facts) {
                             shown = {dialogs::Text(facts.hdlg, IDC_LEVEL2),
                                      dialogs::Text(facts.hdlg, IDC_LEVEL1),
                                      dialogs::Text(facts.hdlg, IDC_NORMAL)};
                             if (!typed) return;
                             dialogs::Enter(facts.hdlg, IDC_LEVEL2, typed->level2.c_str());
                             dialogs::Enter(facts.hdlg, IDC_LEVEL1, typed->level1.c_str());
                             dialogs::Enter(facts.hdlg, IDC_NORMAL, typed->normal.c_str());
                             dialogs::Key(facts.hdlg, Qt::Key_Return);
                             if (accepted) *accepted = !dialogs::IsOpen(facts.hdlg);
                           });
  return shown;
}

void ExpectLevels(const Levels& shown, const Levels& expected) {
  EXPECT_EQ(shown.level2, expected.level2);
  EXPECT_EQ(shown.level1, expected.level1);
  EXPECT_EQ(shown.normal, expected.normal);
}

// The coolest port reading (the highest) whose temperature the Celsius
// readout shows as `celsius` or more.
int CoolestReadingShowing(int celsius) {
  for (int reading = 1023; reading > 5; --reading) {
    if (std::trunc(CalcTemperature(CalcResistance(reading))) >= celsius) return reading;
  }
  return -1;
}

class CelsiusLevels : public testing::Test {
 protected:
  void Start(const std::string& settings) {
    shell_test::WriteSettings(settings);
    ASSERT_TRUE(host_.Start());
  }
  ProgramHost host_;
};

TEST_F(CelsiusLevels, ConfigureShowsAndTakesDegreesCelsiusAndTheFileKeepsFahrenheit) {
  Start("[Temperature]\nNormal=100\nLevel 1=150\nLevel 2=200\n[Settings]\nCelsius=1\n");
  // 200 °F is 93.3 °C, shown as the level it lies in: 94.
  ExpectLevels(Configure(host_), {"94", "66", "38"});
  bool accepted = false;
  Configure(host_, Levels{"90", "85", "60"}, &accepted);
  EXPECT_TRUE(accepted);
  // 90 °C is 194 °F; 85 °C 185 °F; 60 °C 140 °F: older files and builds read them.
  EXPECT_EQ(shell_test::SettingsText(),
            "[Temperature]\nNormal=140\nLevel 1=185\nLevel 2=194\n[Settings]\nCelsius=1\n");
  ExpectLevels(Configure(host_), {"90", "85", "60"});

  // 91 °C is 195.8 °F: kept as 195, and shown as 91 again.
  Configure(host_, Levels{"91", "85", "60"}, &accepted);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(Level2, 195);
  ExpectLevels(Configure(host_), {"91", "85", "60"});

  // A level whose entry is left as shown stays the Fahrenheit level it was.
  shell_test::WriteSettings("");
  Level2 = 200;
  Level1 = 150;
  Normal = 100;
  Configure(host_, Levels{"94", "70", "38"}, &accepted);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(Level2, 200) << "not nudged to 201 by the trip through Celsius";
  EXPECT_EQ(Level1, 158);
  EXPECT_EQ(Normal, 100);
}

TEST_F(CelsiusLevels, RefusesOutOfOrderAndLevelsTheFileCannotHold) {
  Start("[Temperature]\nNormal=100\nLevel 1=150\nLevel 2=200\n[Settings]\nCelsius=1\nWave=1\n");
  const Levels kRefused[] = {
      {"60", "60", "40"},     // equal
      {"60", "70", "40"},     // out of order
      {"20000", "70", "40"},  // 36032 °F is beyond a 16-bit level
  };
  for (const Levels& typed : kRefused) {
    SCOPED_TRACE(typed.level2 + " " + typed.level1 + " " + typed.normal);
    shell_test::TakeCues();
    bool accepted = true;
    Configure(host_, typed, &accepted);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(Level2, 200);
    EXPECT_EQ(shell_test::TakeCues(), (std::vector<int>{4, 3})) << "refused, then Escape";
  }
}

// With wave cues off a refusal shows where: for a level the file cannot
// hold, the entry that holds it.
TEST_F(CelsiusLevels, ARefusedLevelTooFarOutTakesTheFocus) {
  Start("[Temperature]\nNormal=100\nLevel 1=150\nLevel 2=200\n[Settings]\nCelsius=1\n");
  const struct {
    Levels typed;
    int focused;
  } kCases[] = {
      {{"20000", "70", "40"}, IDC_LEVEL2},
      {{"90", "70", "45536"}, IDC_NORMAL},  // -20000 °C, taken as the 16 bits typed
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed.level2 + " " + c.typed.normal);
    int focused = 0;
    shell_test::OpenFromMenu(host_, Qt::Key_O, Qt::Key_C, dialogs::TemplateName(IDD_CONFIGURE),
                             [&](const win16::test::DialogFacts& facts) {
                               dialogs::Enter(facts.hdlg, IDC_LEVEL2, c.typed.level2.c_str());
                               dialogs::Enter(facts.hdlg, IDC_LEVEL1, c.typed.level1.c_str());
                               dialogs::Enter(facts.hdlg, IDC_NORMAL, c.typed.normal.c_str());
                               dialogs::Key(facts.hdlg, Qt::Key_Return);
                               EXPECT_TRUE(dialogs::IsOpen(facts.hdlg));
                               focused = dialogs::FocusedId(facts.hdlg);
                             });
    EXPECT_EQ(focused, c.focused);
    EXPECT_EQ(Normal, 100);
  }
}

// Level 1 typed as 60 °C: no warning while the readout shows 58 or less, the
// warning by the time it shows 60, and the alert in °C.
TEST_F(CelsiusLevels, ALevelTypedInCelsiusFiresByTheTimeTheReadoutShowsIt) {
  Start("[Settings]\nCelsius=1\n");
  bool accepted = false;
  Configure(host_, Levels{"80", "60", "40"}, &accepted);
  ASSERT_TRUE(accepted);
  const int at_60 = CoolestReadingShowing(60);
  const int at_59 = CoolestReadingShowing(59);
  ASSERT_GT(at_59, at_60);
  // The coolest readings, and the hottest that still shows 58.
  for (int reading : {1023, 500, 200, at_59 + 1}) {
    SCOPED_TRACE(reading);
    ASSERT_TRUE(host_.Sample(PositionFor(reading)));
    ASSERT_LE(ShownTemperature, 58);
    EXPECT_EQ(SentAlert, 0) << "a warning at " << ShownTemperature << " \u00B0C";
  }
  EXPECT_EQ(ShownTemperature, 58);
  ASSERT_TRUE(host_.Sample(PositionFor(at_60)));
  EXPECT_EQ(ShownTemperature, 60);
  EXPECT_EQ(SentAlert, 1) << "no warning with the readout at 60 \u00B0C";
  ASSERT_TRUE(host_.Sample(PositionFor(CoolestReadingShowing(81))));
  const auto alerts = win16::test::DescribeClientAccessible(host_.Window()).children;
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].name, "Temperature at Level 2");
  EXPECT_EQ(alerts[0].description,
            "The processor is at 81 \u00B0C, at or above Level 2 (80 \u00B0C).");
}

}  // namespace
