// Start-up and shutdown of the monitor in-process: the order the monitor
// depends on, the missing-sensor notice, and everything released at the end.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "core/monitor_state.h"
#include "display/art_files.h"
#include "display/panel.h"
#include "platform/cues.h"
#include "shell/dialog_driver.h"
#include "shell/program_host.h"
#include "shell/thermeon.h"
#include "support/win16/gdi_test.h"
#include "win16/application.h"
#include "win16/kernel/module.h"
#include "win16/mmsystem/joystick/joystick_capture.h"
#include "win16/mmsystem/joystick/scripted/scripted_joystick.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"

namespace {

int LiveBitmaps() { return win16::test::GetGdiUsage().bitmaps; }

constexpr const char* kNoSensorText =
    "Thermeon! could not locate the Temperature Sensor.  Please make sure it is correctly "
    "installed.";

// Writes the user's settings file where the profile services look for it.
void WriteSettings(const std::string& text) {
  const std::filesystem::path dir =
      std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "thermeon";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "alarm.ini") << text;
}

// What the program had done at the moment its main window was first shown.
struct AtFirstShow {
  int16_t level1 = 0;
  bool cues_loaded = false;
  int live_bitmaps = 0;
  bool captured = false;
};

class FirstShowWatcher : public QObject {
 public:
  std::optional<AtFirstShow> seen;
  bool eventFilter(QObject* object, QEvent* event) override {
    // The main window's frame is the one main window of the desktop.
    if (!seen && event->type() == QEvent::Show && qobject_cast<QMainWindow*>(object) != nullptr) {
      seen = AtFirstShow{Level1, lpSound1 != nullptr, LiveBitmaps(),
                         win16::ScriptedJoystickCaptured()};
    }
    return false;
  }
};

TEST(Startup, CapturesAndLoadsBeforeShowingAndLoadsCuesAfter) {
  WriteSettings("[Temperature]\nLevel 1=60\nLevel 2=300\n[Settings]\nWave=1\n");
  ProgramHost host;
  const int bitmaps_before = LiveBitmaps();
  FirstShowWatcher watcher;
  qApp->installEventFilter(&watcher);
  ASSERT_TRUE(host.Start());
  qApp->removeEventFilter(&watcher);

  ASSERT_TRUE(watcher.seen.has_value()) << "the main window was never shown";
  EXPECT_TRUE(watcher.seen->captured);
  EXPECT_EQ(watcher.seen->live_bitmaps, bitmaps_before + 13) << "the two panels and eleven glyphs";
  EXPECT_EQ(watcher.seen->level1, 60) << "settings are read before the window is shown";
  EXPECT_FALSE(watcher.seen->cues_loaded) << "cues are loaded only after showing";
  EXPECT_NE(lpSound1, nullptr);
  EXPECT_NE(lpSound4, nullptr);

  // The stored settings count from the first sample on: 77 is above Level 1.
  ASSERT_TRUE(host.Sample(PositionFor(500)));
  const auto sounds = win16::TakeRecordedSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].role, win16::SoundRole::kWave) << "cue 1, as the settings ask for wave cues";
}

TEST(Startup, WithoutSensorBeepsOnceShowsTheNoticeAndKeepsTheCellsDim) {
  WriteSettings("[Temperature]\nLevel 1=60\n");
  ProgramHost host;
  win16::ScriptedJoystickFailCapture(true);
  std::vector<win16::test::MessageBoxFacts> notices;
  int bitmaps_at_notice = -1;
  int16_t level1_at_notice = 0;
  size_t beeps_at_notice = 0;
  bool visible_at_notice = true;
  const int bitmaps_before = LiveBitmaps();
  AnswerNotices([&](const win16::test::MessageBoxFacts& seen) {
    notices.push_back(seen);
    bitmaps_at_notice = LiveBitmaps() - bitmaps_before;
    level1_at_notice = Level1;
    // The beep plays on its own; one started before the notice ends soon.
    win16::WaitForRecordedSounds(1, std::chrono::seconds(2));
    beeps_at_notice = win16::TakeRecordedSounds().size();
    visible_at_notice = win16::test::DescribeWindow(seen.owner).visible;
  });
  ASSERT_TRUE(host.Start()) << "the monitor runs on without its sensor";

  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].owner, hWndMain);
  EXPECT_EQ(notices[0].text, kNoSensorText);
  EXPECT_EQ(notices[0].caption, "Error");
  EXPECT_EQ(notices[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(notices[0].buttons, std::vector<std::string>{"OK"});
  // The notice comes from the capture attempt, before anything else of
  // window creation and before the settings are read.
  EXPECT_EQ(beeps_at_notice, 1u) << "the beep comes first";
  EXPECT_EQ(bitmaps_at_notice, 0);
  EXPECT_EQ(level1_at_notice, 999);
  EXPECT_FALSE(visible_at_notice);
  EXPECT_EQ(Level1, 60);

  // No sample ever arrives: the readout stays dim and the state untouched.
  win16::ScriptedJoystickQueue(PositionFor(500));
  host.RunFor(5 * win16::kShortestJoyPeriod);
  EXPECT_FALSE(win16::ScriptedJoystickCaptured());
  host.Uncover();
  EXPECT_EQ(host.Surface().convertToFormat(QImage::Format_RGB32), art::PanelAsShown());
  EXPECT_EQ(Temperature, 1);
  EXPECT_EQ(PortReading, 1);
  EXPECT_TRUE(win16::TakeRecordedSounds().empty()) << "one beep only";
}

TEST(Shutdown, ReleasesEveryBitmapTheContextAndTheJoystick) {
  const win16::test::GdiUsage before = win16::test::GetGdiUsage();
  ProgramHost host;
  ASSERT_TRUE(host.Start());
  ASSERT_TRUE(host.Sample(PositionFor(500)));  // leaves a glyph selected in the memory context
  const win16::test::GdiUsage running = win16::test::GetGdiUsage();
  EXPECT_EQ(running.bitmaps, before.bitmaps + 13);  // the two panels and eleven glyphs
  EXPECT_EQ(running.memory_dcs, before.memory_dcs + 1);
  EXPECT_EQ(running.window_dcs, before.window_dcs) << "no window context held between messages";

  EXPECT_EQ(host.Stop(), 0);
  const win16::test::GdiUsage after = win16::test::GetGdiUsage();
  EXPECT_EQ(after.bitmaps, before.bitmaps);
  EXPECT_EQ(after.memory_dcs, before.memory_dcs);
  EXPECT_EQ(after.window_dcs, before.window_dcs);
  EXPECT_EQ(after.faults, 0) << "no bitmap deleted while selected, no context leaked";
  EXPECT_EQ(hMemoryDC, nullptr);
  EXPECT_FALSE(win16::ScriptedJoystickCaptured());
  EXPECT_EQ(hWndMain, nullptr);
}

TEST(WinMainEntry, SecondCopyEndsAtOnceWithoutAWindowButWithTheLook) {
  ProgramHost host;  // the scripted joystick tells whether a capture happened
  HINSTANCE__* other = reinterpret_cast<HINSTANCE__*>(0x1);
  const int bitmaps_before = LiveBitmaps();
  ASSERT_NE(QApplication::style()->name(), "windows") << "the look would prove nothing";
  EXPECT_EQ(WinMain(ProgramHost::Instance(), other, nullptr, SW_SHOWNORMAL), 0);
  EXPECT_EQ(hWndMain, nullptr);
  EXPECT_FALSE(win16::ScriptedJoystickCaptured());
  EXPECT_EQ(LiveBitmaps(), bitmaps_before);
  // The 3-D look is set before anything else, for every dialog to come.
  EXPECT_EQ(QApplication::style()->name(), "windows");
}

}  // namespace

namespace {

TEST(WinMainEntry, RunsUntilClosedFromTheSystemMenuAndReleasesEverything) {
  // No ProgramHost here: WinMain registers the class itself, so one left
  // by an earlier test in this process goes first, as the original
  // platform dropped a module's classes when it ended.
  win16::EnsureApplication();
  UnregisterClass("ThermeonClass", nullptr);
  setenv("THERMEON_JOYSTICK", "scripted", 1);
  win16::ScriptedJoystickReset();
  win16::StartSoundRecording(win16::RecordingPace::kInstant);
  const HINSTANCE instance = win16::RegisterModule(win16::ModuleResources());
  const int bitmaps_before = LiveBitmaps();
  bool was_running = false;
  // Once the welcome notice is answered, the monitor runs in WinMain's loop.
  win16::test::OnDialogShown([&](const win16::test::DialogFacts& welcome) {
    dialogs::Key(welcome.hdlg, Qt::Key_Return);
    QTimer::singleShot(0, [&] {
      was_running = hWndMain != nullptr && win16::ScriptedJoystickCaptured();
      win16::ScriptedJoystickQueue(PositionFor(50));
      // The user closes the window a few polls later, as a click would.
      QTimer::singleShot(5 * win16::kShortestJoyPeriod,
                         [&] { PostMessage(hWndMain, WM_SYSCOMMAND, SC_CLOSE, 0); });
    });
  });
  const int code = WinMain(instance, nullptr, nullptr, SW_SHOWNORMAL);
  win16::test::OnDialogShown(nullptr);
  EXPECT_TRUE(was_running);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Temperature, 185) << "the sample was handled before the window closed";
  EXPECT_EQ(hWndMain, nullptr);
  EXPECT_FALSE(win16::ScriptedJoystickCaptured());
  EXPECT_EQ(LiveBitmaps(), bitmaps_before);
  EXPECT_EQ(lpSound1, nullptr) << "the cues are released after the loop";
  win16::StopSoundRecording();
  win16::ScriptedJoystickReset();
  unsetenv("THERMEON_JOYSTICK");
}

}  // namespace
