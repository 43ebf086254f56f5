// A synchronous cue holds the thread without handling the program's
// messages: what is posted meanwhile waits in the queue.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "test_window.h"
#include "wave_images.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"
#include "win16/mmsystem/wave/sound.h"

namespace {

constexpr UINT kSample = WM_USER + 1;

TEST(SoundQueueTest, CueDispatchesNothingWhilePlaying) {
  TestWindows windows;
  HWND hwnd = windows.Create();
  win16::StartSoundRecording(win16::RecordingPace::kRealTime);
  const auto image = ReadCueFile(4);
  ASSERT_TRUE(PostMessage(hwnd, kSample, 1, 0));
  // A timer due in the middle of the cue must not fire inside it either.
  SetTimer(hwnd, 7, 50, nullptr);
  EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), SND_MEMORY));
  EXPECT_TRUE(Only(windows.received, WM_TIMER, WM_TIMER).empty());
  EXPECT_TRUE(Only(windows.received, kSample, kSample).empty());
  KillTimer(hwnd, 7);
  win16::StopSoundRecording();

  MSG msg;
  for (int i = 0; i < 10 && Only(windows.received, kSample, kSample).empty(); ++i) {
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    DispatchMessage(&msg);
  }
  const auto samples = Only(windows.received, kSample, kSample);
  ASSERT_EQ(samples.size(), 1u);  // still there, handled after the cue
  EXPECT_EQ(samples[0].wParam, 1);
}

TEST(SoundLogTest, RecordingDriverChosenByNameLogsEachSound) {
  TempDir dir;
  const std::string log = (dir.path() / "sound.log").string();
  setenv("THERMEON_SOUND", "recording", 1);
  setenv("THERMEON_SOUND_LOG", log.c_str(), 1);
  win16::SelectSoundDriver(nullptr);
  const auto image = ReadCueFile(3);
  EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), SND_MEMORY));
  unsetenv("THERMEON_SOUND");
  unsetenv("THERMEON_SOUND_LOG");
  std::ifstream in(log);
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line.rfind("wave rate=11025 channels=1 bits=8 bytes=85 seconds=0.0077 held=", 0), 0u)
      << line;
  EXPECT_FALSE(std::getline(in, line));
  win16::TakeRecordedSounds();
}

}  // namespace
