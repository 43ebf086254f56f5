// The alarm's effects in the program: wave cues from the loaded resources,
// the two beeps, and the main window brought forward.
#include "platform/alarm_effects.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/alarm.h"
#include "core/monitor_state.h"
#include "platform/cues.h"
#include "support/win16/user_test.h"
#include "test_window.h"
#include "win16/kernel/module.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"

namespace {

using std::chrono::milliseconds;
using win16::SoundRole;

// Drives CheckAlarms with temperatures at or above the two levels and checks what
// ProgramAlarmEffects does: the sound recorded, the window activated, the alert announced. Sounds
// are recorded rather than judged by ear, and each step takes its own before the next. Pump
// dispatches what is queued until it meets the sentinel it posted itself, so window changes have
// taken effect before they are checked; a quit message ends it too.
void Pump() {
  constexpr UINT kSentinel = WM_USER + 0x300;
  PostMessage(nullptr, kSentinel, 0, 0);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) && msg.message != kSentinel) DispatchMessage(&msg);
}

class AlarmEffectsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The monitor's state is global and outlives a test. The reset comes before the levels so that
    // it cannot overwrite them, and the beep test relies on it for UseWaveFile, which it does not
    // set itself.
    ResetMonitorState();
    Level1 = 150;
    Level2 = 200;
  }
  // Runs after a failed ASSERT as well, so a recording never carries over into the next test.
  void TearDown() override { win16::StopSoundRecording(); }
};

TEST_F(AlarmEffectsTest, WaveCuesAndTheMainWindowBroughtForward) {
  win16::StartSoundRecording(win16::RecordingPace::kInstant);
  LoadCues(win16::RegisterModule(win16::ModuleResources()));
  TestWindows windows;
  HWND main = windows.CreateMain();
  // A second window to hold the activation, so that the main window can only get it back through
  // the alarm.
  HWND other = windows.CreateMain();
  ShowWindow(main, SW_SHOWNORMAL);
  ShowWindow(other, SW_SHOWNORMAL);
  const ProgramAlarmEffects effects(main);
  UseWaveFile = 1;

  const struct {
    int16_t temperature;
    // Points at the global pointer, not at the cue itself, which is read only when the step
    // compares it.
    const LPSTR* cue;
  } steps[] = {{150, &lpSound1}, {200, &lpSound2}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.temperature);
    SetActiveWindow(other);
    Pump();
    ASSERT_FALSE(win16::test::DescribeWindow(main).active);
    Temperature = step.temperature;
    CheckAlarms(effects);
    Pump();
    EXPECT_TRUE(win16::test::DescribeWindow(main).active);
    auto sounds = win16::TakeRecordedSounds();
    // Exactly one sound: at 200 both levels are reached, but only the second cue may play.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].role, SoundRole::kWave);
    // The whole cue: its data chunk, whose length the image's header gives.
    const auto* image = reinterpret_cast<const uint8_t*>(*step.cue);
    // The length is little-endian: bytes 16, 39, 0, 0 give 16 + 39 * 256 = 10000. The top byte is
    // widened first so that its shift cannot run into an int's sign bit.
    const size_t length = image[40] | image[41] << 8 | image[42] << 16 | size_t{image[43]} << 24;
    ASSERT_GT(length, 0u);
    EXPECT_EQ(sounds[0].samples, std::vector<uint8_t>(image + 44, image + 44 + length));
  }
  // Only after the last comparison, which still reads the loaded images.
  FreeCues();
}

TEST_F(AlarmEffectsTest, EachAlertIsAnnouncedUnderTheMainWindowsPanel) {
  win16::StartSoundRecording(win16::RecordingPace::kInstant);
  AlertLow = 0;
  AlertHigh = 0;
  TestWindows windows;
  const HWND main = windows.CreateShownMain();
  const ProgramAlarmEffects effects(main);
  const struct {
    int16_t temperature;
    const char* summary;
    const char* body;
  } steps[] = {
      {160, "Temperature at Level 1",
       "The processor is at 160 \u00B0F, at or above Level 1 (150 \u00B0F)."},
      {210, "Temperature at Level 2",
       "The processor is at 210 \u00B0F, at or above Level 2 (200 \u00B0F)."},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.temperature);
    Temperature = step.temperature;
    CheckAlarms(effects);
    const auto alerts = win16::test::DescribeClientAccessible(main).children;
    // Still one after the second step: the alert for Level 2 takes the place of the one for Level
    // 1.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].role, win16::test::AccessibleRole::kNotification);
    EXPECT_EQ(alerts[0].name, step.summary);
    EXPECT_EQ(alerts[0].description, step.body);
  }
}

TEST_F(AlarmEffectsTest, BeepsWhenWaveCuesAreOff) {
  win16::StartSoundRecording(win16::RecordingPace::kInstant);
  AlertLow = 0;
  AlertHigh = 0;
  // There is no main window here, so the beeps must work without one.
  const ProgramAlarmEffects effects(nullptr);
  const struct {
    int16_t temperature;
    SoundRole role;
  } steps[] = {{150, SoundRole::kExclamation}, {200, SoundRole::kHand}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.temperature);
    Temperature = step.temperature;
    CheckAlarms(effects);
    // The beep may be recorded a little after CheckAlarms returns, so it is waited for, up to 5
    // seconds.
    ASSERT_TRUE(win16::WaitForRecordedSounds(1, milliseconds(5000)));
    auto sounds = win16::TakeRecordedSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].role, step.role);
  }
}

}  // namespace
