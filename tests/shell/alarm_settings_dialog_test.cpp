// Options > Alarm Settings... and Options > Turn Off Alarm: the alarm on and
// off, and its actions, driven by keys and by clicks; the menu's check mark
// and the panel's words while the alarm is off.
#include <QTest>

#include <gtest/gtest.h>

#include "core/monitor_state.h"
#include "res/resource_ids.h"
#include "shell/dialog_driver.h"
#include "shell/open_from_menu.h"
#include "shell/program_host.h"
#include "shell/shell_test_support.h"
#include "shell/thermeon.h"
#include "support/win16/dialog_test_widgets.h"

namespace {

using shell_test::TakeCues;

void Click(HWND hdlg, int id) {
  QWidget* widget = win16::test::DialogControlWidget(hdlg, id);
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                    win16::test::DialogClickPoint(hdlg, id));
}

// Opens the dialog from the keyboard (Alt+O, A) with `act` working it.
void OpenSettings(ProgramHost& host, std::function<void(const win16::test::DialogFacts&)> act) {
  shell_test::OpenFromMenu(host, Qt::Key_O, Qt::Key_A, dialogs::TemplateName(IDD_ALARMSETTINGS),
                           std::move(act));
}

class AlarmSettings : public testing::Test {
 protected:
  void SetUp() override {
    shell_test::WriteSettings(
        "[Temperature]\nLevel 2=70\nLevel 1=60\nNormal=50\n"
        "[Settings]\nWave=1\nInterrupt Level 1=1\nInterrupt Level 2=0\nContinuous=1\n");
    ASSERT_TRUE(host_.Start());
    TakeCues();
  }
  // A reading of 500 is 77 degrees: above Level 2.
  std::vector<int> HotSample() {
    host_.Sample(PositionFor(500));
    return TakeCues();
  }
  ProgramHost host_;
};

TEST_F(AlarmSettings, OkWithoutChangesRewritesTheFourFlagsAndKeepsTheAlarmOff) {
  ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_T));  // Turn Off Alarm
  EXPECT_EQ(DisableAlarm, 1);
  shell_test::WriteSettings("[Settings]\nWave=1\n");
  OpenSettings(host_, [](const win16::test::DialogFacts& facts) {
    EXPECT_EQ(facts.caption, "Alarm Settings");
    EXPECT_TRUE(dialogs::Checked(facts.hdlg, IDC_DISABLE));
    EXPECT_FALSE(dialogs::Checked(facts.hdlg, IDC_ENABLE));
    EXPECT_TRUE(dialogs::Checked(facts.hdlg, IDC_WAVE));
    EXPECT_TRUE(dialogs::Checked(facts.hdlg, IDC_INTLEVEL1));
    EXPECT_FALSE(dialogs::Checked(facts.hdlg, IDC_INTLEVEL2));
    EXPECT_TRUE(dialogs::Checked(facts.hdlg, IDC_CONTINUOUS));
    EXPECT_EQ(dialogs::FocusedId(facts.hdlg), IDOK);
    dialogs::Key(facts.hdlg, Qt::Key_Return);
  });
  EXPECT_EQ(DisableAlarm, 1);
  EXPECT_EQ(TakeCues(), std::vector<int>{3});
  // In the order written; the on/off choice is never stored.
  EXPECT_EQ(shell_test::SettingsText(),
            "[Settings]\nWave=1\nInterrupt Level 1=1\nInterrupt Level 2=0\nContinuous=1\n");
}

TEST_F(AlarmSettings, TheClickFollowsTheWaveChoiceOnOkAndTheOldOneOnCancel) {
  const struct {
    const char* name;
    int16_t wave_before;
    int close_key;  // Return for OK, Escape for Cancel
    std::vector<int> cues;
    int16_t wave_after;
    bool written;
  } kCases[] = {
      {"switched on, OK", 0, Qt::Key_Return, {3}, 1, true},
      {"switched off, OK", 1, Qt::Key_Return, {}, 0, true},
      {"switched off, Escape", 1, Qt::Key_Escape, {3}, 1, false},
      {"switched on, Escape", 0, Qt::Key_Escape, {}, 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    UseWaveFile = c.wave_before;
    shell_test::WriteSettings("[Settings]\nWave=7\n");
    OpenSettings(host_, [&](const win16::test::DialogFacts& facts) {
      ASSERT_TRUE(dialogs::TabTo(facts.hdlg, IDC_WAVE));
      dialogs::Key(facts.hdlg, Qt::Key_Space);
      EXPECT_EQ(dialogs::Checked(facts.hdlg, IDC_WAVE), c.wave_before == 0);
      EXPECT_EQ(UseWaveFile, c.wave_before) << "a box changes nothing before OK";
      dialogs::Key(facts.hdlg, c.close_key);
    });
    EXPECT_EQ(TakeCues(), c.cues);
    EXPECT_EQ(UseWaveFile, c.wave_after);
    const std::string text = shell_test::SettingsText();
    EXPECT_EQ(text.find("Wave=7") == std::string::npos, c.written) << text;
  }
}

TEST_F(AlarmSettings, TheKeyboardAloneTurnsTheAlarmBackOn) {
  ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_T));
  OpenSettings(host_, [](const win16::test::DialogFacts& facts) {
    // OK, Cancel, Help, then the pair's one stop: the chosen button.
    for (int expected : {IDCANCEL, IDHELP, IDC_DISABLE, IDC_WAVE}) {
      dialogs::Key(facts.hdlg, Qt::Key_Tab);
      EXPECT_EQ(dialogs::FocusedId(facts.hdlg), expected);
    }
    dialogs::Key(facts.hdlg, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(dialogs::FocusedId(facts.hdlg), IDC_DISABLE) << "Shift+Tab back into the pair";
    // The arrows choose within the pair, and Tab leaves it.
    dialogs::Key(facts.hdlg, Qt::Key_Up);
    EXPECT_EQ(dialogs::FocusedId(facts.hdlg), IDC_ENABLE);
    EXPECT_TRUE(dialogs::Checked(facts.hdlg, IDC_ENABLE));
    EXPECT_FALSE(dialogs::Checked(facts.hdlg, IDC_DISABLE));
    dialogs::Key(facts.hdlg, Qt::Key_Tab);
    EXPECT_EQ(dialogs::FocusedId(facts.hdlg), IDC_WAVE);
    dialogs::Key(facts.hdlg, Qt::Key_Return);
  });
  EXPECT_EQ(DisableAlarm, 0);
  TakeCues();
  EXPECT_EQ(HotSample(), std::vector<int>{2});
}

TEST_F(AlarmSettings, TurnOffAlarmSilencesUntilEnableAndOk) {
  ASSERT_EQ(HotSample(), std::vector<int>{2}) << "the alarm should sound before it is off";
  ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_T));
  EXPECT_TRUE(HotSample().empty());
  ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_T));  // twice is as once
  EXPECT_EQ(DisableAlarm, 1);
  EXPECT_TRUE(HotSample().empty());

  // Enable, then Cancel: still off.
  OpenSettings(host_, [](const win16::test::DialogFacts& facts) {
    Click(facts.hdlg, IDC_ENABLE);
    EXPECT_TRUE(dialogs::Checked(facts.hdlg, IDC_ENABLE));
    dialogs::Key(facts.hdlg, Qt::Key_Escape);
  });
  TakeCues();
  EXPECT_TRUE(HotSample().empty());

  // Enable, then OK: on again from the next sample.
  OpenSettings(host_, [](const win16::test::DialogFacts& facts) {
    Click(facts.hdlg, IDC_ENABLE);
    dialogs::Key(facts.hdlg, Qt::Key_Return);
  });
  EXPECT_EQ(DisableAlarm, 0);
  TakeCues();
  EXPECT_EQ(HotSample(), std::vector<int>{2});

  // Disable with OK is the same as Turn Off Alarm, and is not stored.
  OpenSettings(host_, [](const win16::test::DialogFacts& facts) {
    Click(facts.hdlg, IDC_DISABLE);
    EXPECT_FALSE(dialogs::Checked(facts.hdlg, IDC_ENABLE));
    dialogs::Key(facts.hdlg, Qt::Key_Return);
  });
  EXPECT_EQ(DisableAlarm, 1);
  TakeCues();
  EXPECT_TRUE(HotSample().empty());
  EXPECT_EQ(shell_test::SettingsText().find("Disable"), std::string::npos);
}

// Options > Turn Off Alarm's check mark as the popup shows it.
bool AlarmOffChecked(ProgramHost& host) {
  for (const win16::test::MenuItemFacts& item : host.PopupItems(Qt::Key_O))
    if (item.id == IDM_TURNOFFALARM) return item.checked;
  ADD_FAILURE() << "no Turn Off Alarm in the Options popup";
  return false;
}

TEST_F(AlarmSettings, TheMenuAndThePanelShowTheAlarmOffForAsLongAsItIs) {
  // What the panel says of its sensor comes first whatever the alarm's state.
  const std::string kOn = "Reading the scripted joystick.";
  const std::string kOff = kOn + "\nThe alarm is off.";
  const struct {
    const char* step;
    std::function<void()> act;
    bool off;
  } kSteps[] = {
      {"start", [] {}, false},
      {"Turn Off Alarm", [&] { ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_T)); }, true},
      {"Turn Off Alarm again", [&] { ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_T)); }, true},
      {"Enable, Cancel",
       [&] {
         OpenSettings(host_, [](const win16::test::DialogFacts& facts) {
           Click(facts.hdlg, IDC_ENABLE);
           dialogs::Key(facts.hdlg, Qt::Key_Escape);
         });
       },
       true},
      {"Enable, OK",
       [&] {
         OpenSettings(host_, [](const win16::test::DialogFacts& facts) {
           Click(facts.hdlg, IDC_ENABLE);
           dialogs::Key(facts.hdlg, Qt::Key_Return);
         });
       },
       false},
      {"Disable, OK",
       [&] {
         OpenSettings(host_, [](const win16::test::DialogFacts& facts) {
           Click(facts.hdlg, IDC_DISABLE);
           dialogs::Key(facts.hdlg, Qt::Key_Return);
         });
       },
       true},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.step);
    step.act();
    EXPECT_EQ(DisableAlarm, step.off ? 1 : 0);
    EXPECT_EQ(AlarmOffChecked(host_), step.off);
    EXPECT_EQ(win16::test::DescribeClientAccessible(hWndMain).description, step.off ? kOff : kOn);
    EXPECT_EQ(win16::test::HoverClientArea(hWndMain), step.off ? kOff : kOn);
  }
  // The mark is the program's to set: choosing the checked item leaves it.
  ASSERT_TRUE(host_.MenuKeys(Qt::Key_O, Qt::Key_T));
  EXPECT_TRUE(AlarmOffChecked(host_));
}

TEST_F(AlarmSettings, HelpOpensContextFourAndSamplesGoOnWithTheOldFlags) {
  shell_test::HelpRequests help;
  OpenSettings(host_, [&](const win16::test::DialogFacts& facts) {
    // Wave cues unchecked but not confirmed: a sample still gives cue 2.
    ASSERT_TRUE(dialogs::TabTo(facts.hdlg, IDC_WAVE));
    dialogs::Key(facts.hdlg, Qt::Key_Space);
    EXPECT_EQ(HotSample(), std::vector<int>{2});
    EXPECT_TRUE(dialogs::IsOpen(facts.hdlg));

    ASSERT_TRUE(dialogs::TabTo(facts.hdlg, IDHELP));
    dialogs::Key(facts.hdlg, Qt::Key_Space);
    EXPECT_TRUE(dialogs::IsOpen(facts.hdlg));
    EXPECT_EQ(TakeCues(), std::vector<int>{3});
    help.ExpectOnly(facts.hdlg, HELP_CONTEXT, 4);
    dialogs::Key(facts.hdlg, Qt::Key_Escape);
  });
}

}  // namespace
