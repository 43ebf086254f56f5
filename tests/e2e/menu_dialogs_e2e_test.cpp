// The real executable driven from the keyboard alone, as a user would: the
// welcome notice, the levels typed into Configure, a calibration with the
// plug's reading coming through the joystick FIFO, wave cues switched on,
// the alarm turned off, and File > Exit. Checked on disk, on the screen and
// in the recording sound driver's log.
#include <QDeadlineTimer>
#include <QThread>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/monitor_state.h"
#include "core/sample.h"
#include "e2e/monitor_on_desktop.h"

namespace {

constexpr const char* kWelcomeCaption = "Welcome to Thermeon! for Windows";

// The digits a reading shows under a calibration, by the program's own
// arithmetic.
std::array<int, 3> DigitsFor(int reading, double calibration) {
  ResetMonitorState();
  CalibrateA = calibration;
  int16_t htovalue[3];
  ProcessSample(reading * 64 + 32, htovalue);
  return {htovalue[0], htovalue[1], htovalue[2]};
}

class MenuAndDialogsOnDesktop : public MonitorOnDesktopFixture {
 protected:
  void SetUp() override {
    sound_ = "recording";
    sound_log_ = (home_.path() / "sounds.log").string();
    MonitorOnDesktopFixture::SetUp();
  }

  // The value of `key` in `section` of alarm.ini on disk, once it holds
  // `expected`; the last value seen otherwise.
  std::string WaitForSetting(const char* section, const char* key, const std::string& expected) {
    std::string value;
    QDeadlineTimer deadline(kWaitMs);
    do {
      value = Setting(section, key);
      if (value == expected) break;
      QThread::msleep(100);
    } while (!deadline.hasExpired());
    return value;
  }

  std::string Setting(const char* section, const char* key) const {
    std::ifstream in(SettingsPath());
    std::string line;
    std::string current;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.size() > 1 && line.front() == '[') {
        current = line.substr(1, line.find(']') - 1);
      } else if (current == section && line.rfind(std::string(key) + "=", 0) == 0) {
        return line.substr(std::string(key).size() + 1);
      }
    }
    return {};
  }

  // Has another X client destroy the window titled `title`, as
  // `xdotool windowclose` does, without asking the program.
  void DestroyFromOutside(const QString& title) {
    const unsigned long window = desktop_.FindWindow(title, kWaitMs);
    ASSERT_NE(window, 0u) << "no window titled " << title.toStdString();
    desktop_.Run("xdotool", {"windowclose", QString::number(window)});
  }

  std::vector<std::string> Sounds() const {
    std::vector<std::string> lines;
    std::ifstream in(sound_log_);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(MenuAndDialogsOnDesktop, SetUpCalibrateSilenceAndExitFromTheKeyboard) {
  // The welcome notice comes before the main window and holds it back.
  EXPECT_EQ(desktop_.FindWindow("Thermeon!", 500), 0u) << "the main window came before the notice";
  TypeInto(kWelcomeCaption, {"Escape"});
  QThread::msleep(300);
  EXPECT_NE(desktop_.FindWindow(kWelcomeCaption, 0), 0u) << "Escape closed the welcome notice";
  TypeInto(kWelcomeCaption, {"Return"});
  ASSERT_TRUE(WaitGone(kWelcomeCaption));
  ASSERT_NE(desktop_.FindWindow("Thermeon!", kWaitMs), 0u);
  Feed(500);
  ASSERT_TRUE(WaitForReadout({0, 7, 7}).has_value());

  // Options > Configuration...: the focus starts on OK; three Tabs reach
  // Level 2, and Enter in an edit box is OK.
  TypeInto("Thermeon!", {"alt+o", "c"});
  TypeInto("Configure", {"Tab", "Tab", "Tab", "2", "0", "0", "Tab", "1", "5", "0", "Tab", "1", "0",
                         "0", "Return"});
  ASSERT_TRUE(WaitGone("Configure"));
  // Level 2 is the last of the three written.
  EXPECT_EQ(WaitForSetting("Temperature", "Level 2", "200"), "200");
  EXPECT_EQ(Setting("Temperature", "Level 1"), "150");
  EXPECT_EQ(Setting("Temperature", "Normal"), "100");

  // Options > Calibrate... with the plug in: its reading becomes the
  // calibration and, still fitted, reads 99 000 ohms, that is 077.
  constexpr int kPlugReading = 600;
  // Once the panel shows the plug's reading (under the calibration still in
  // force), the monitor has it.
  Feed(kPlugReading);
  ASSERT_TRUE(WaitForReadout(DigitsFor(kPlugReading, 500)).has_value());
  TypeInto("Thermeon!", {"alt+o", "l"});
  const unsigned long step1 = desktop_.FindWindow("Calibration", kWaitMs);
  ASSERT_NE(step1, 0u);
  TypeInto("Calibration", {"Return"});  // Step 1
  // Each step is a dialog of its own under the same caption.
  const unsigned long step2 = desktop_.FindWindow("Calibration", kWaitMs, step1);
  ASSERT_NE(step2, 0u) << "Step 2 never came";
  TypeInto("Calibration", {"Return"});
  const unsigned long complete = desktop_.FindWindow("Calibration", kWaitMs, step2);
  ASSERT_NE(complete, 0u) << "the completion notice never came";
  TypeInto("Calibration", {"Return"});
  ASSERT_TRUE(WaitGone("Calibration"));
  EXPECT_EQ(WaitForSetting("Temperature", "Calibrate", "600"), "600");
  EXPECT_TRUE(WaitForReadout({0, 7, 7}).has_value())
      << "the plug does not read 077 after calibration";

  // Options > Alarm Settings...: three Tabs pass the buttons, a fourth the
  // radio pair's one stop, to "Use Wave File"; Space checks it, Enter is
  // OK, and this very OK clicks.
  TypeInto("Thermeon!", {"alt+o", "a"});
  TypeInto("Alarm Settings", {"Tab", "Tab", "Tab", "Tab", "space", "Return"});
  ASSERT_TRUE(WaitGone("Alarm Settings"));
  EXPECT_EQ(WaitForSetting("Settings", "Wave", "1"), "1");
  QDeadlineTimer click(kWaitMs);
  while (Sounds().empty() && !click.hasExpired()) QThread::msleep(100);
  ASSERT_EQ(Sounds().size(), 1u);
  EXPECT_EQ(Sounds()[0].rfind("wave ", 0), 0u) << Sounds()[0];
  EXPECT_NE(Sounds()[0].find(" bytes=85 "), std::string::npos) << "not the click: " << Sounds()[0];

  // Options > Turn Off Alarm, then a reading far above Level 2: it is shown,
  // and nothing sounds.
  TypeInto("Thermeon!", {"alt+o", "t"});
  // The monitor takes keys in order: once the About box that Help > About
  // opens is up, the command before it was carried out.
  TypeInto("Thermeon!", {"alt+h", "a"});
  ASSERT_NE(desktop_.FindWindow("About Thermeon! ", kWaitMs), 0u);
  TypeInto("About Thermeon! ", {"Return"});
  ASSERT_TRUE(WaitGone("About Thermeon! "));
  QDeadlineTimer about_click(kWaitMs);
  while (Sounds().size() < 2 && !about_click.hasExpired()) QThread::msleep(100);
  ASSERT_EQ(Sounds().size(), 2u) << "About's OK did not click";
  constexpr int kHotReading = 20;
  const std::array<int, 3> hot = DigitsFor(kHotReading, kPlugReading);
  ASSERT_GE(hot[0] * 100 + hot[1] * 10 + hot[2], 200) << "the test's reading is not above Level 2";
  Feed(kHotReading);
  ASSERT_TRUE(WaitForReadout(hot).has_value());
  QThread::msleep(1000);
  EXPECT_EQ(Sounds().size(), 2u) << "the alarm sounded although turned off";

  // File > Exit.
  TypeInto("Thermeon!", {"alt+f", "e"});
  ASSERT_TRUE(monitor_.waitForFinished(kWaitMs)) << "File > Exit did not end the monitor";
  EXPECT_EQ(monitor_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(monitor_.exitCode(), 0);
}

// Windows destroyed behind the program's back by another X client: a
// dialog ends as if cancelled and the panel takes commands again; the
// welcome notice lets the monitor come up; the main window, even under an
// open dialog, ends the monitor as its Close would, and frees the way for
// the next copy.
TEST_F(MenuAndDialogsOnDesktop, ADestroyedDialogEndsAsIfCancelled) {
  WriteSettings("[Settings]\nWave=1\n");
  TypeInto(kWelcomeCaption, {"Return"});
  ASSERT_TRUE(WaitGone(kWelcomeCaption));
  TypeInto("Thermeon!", {"alt+o", "c"});
  ASSERT_NE(desktop_.FindWindow("Configure", kWaitMs), 0u);
  DestroyFromOutside("Configure");
  ASSERT_TRUE(WaitGone("Configure"));

  // Cancel's click, then the command's writing of the levels it kept.
  QDeadlineTimer click(kWaitMs);
  while (Sounds().empty() && !click.hasExpired()) QThread::msleep(100);
  ASSERT_EQ(Sounds().size(), 1u) << "the dialog was not cancelled through its procedure";
  EXPECT_NE(Sounds()[0].find(" bytes=85 "), std::string::npos) << "not the click: " << Sounds()[0];
  EXPECT_EQ(WaitForSetting("Temperature", "Level 2", "999"), "999");

  // The panel is no longer held by a dialog that is gone.
  TypeInto("Thermeon!", {"alt+o", "c"});
  EXPECT_NE(desktop_.FindWindow("Configure", kWaitMs), 0u) << "the menu takes no command";
  TypeInto("Configure", {"Escape"});
  ASSERT_TRUE(WaitGone("Configure"));
  Feed(500);
  EXPECT_TRUE(WaitForReadout({0, 7, 7}).has_value());
}

TEST_F(MenuAndDialogsOnDesktop, ADestroyedWelcomeNoticeLetsTheMonitorComeUp) {
  DestroyFromOutside(kWelcomeCaption);
  ASSERT_TRUE(WaitGone(kWelcomeCaption));
  ASSERT_NE(desktop_.FindWindow("Thermeon!", kWaitMs), 0u) << "no main window after the notice";
  Feed(500);
  EXPECT_TRUE(WaitForReadout({0, 7, 7}).has_value());
}

TEST_F(MenuAndDialogsOnDesktop, ADestroyedMainWindowEndsTheMonitorAndTheNextCopyStarts) {
  TypeInto(kWelcomeCaption, {"Return"});
  ASSERT_TRUE(WaitGone(kWelcomeCaption));
  TypeInto("Thermeon!", {"alt+h", "a"});
  ASSERT_NE(desktop_.FindWindow("About Thermeon! ", kWaitMs), 0u);
  DestroyFromOutside("Thermeon!");
  ASSERT_TRUE(monitor_.waitForFinished(kWaitMs)) << "the monitor ran on without its window";
  EXPECT_EQ(monitor_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(monitor_.exitCode(), 0);

  QProcess next;
  next.setProcessEnvironment(monitor_.processEnvironment());
  next.setProcessChannelMode(QProcess::ForwardedChannels);
  next.start(THERMEON_EXECUTABLE, {});
  ASSERT_TRUE(next.waitForStarted(kWaitMs));
  EXPECT_NE(desktop_.FindWindow(kWelcomeCaption, kWaitMs), 0u) << "the next copy did not come up";
  next.kill();
  next.waitForFinished(kWaitMs);
}

}  // namespace
