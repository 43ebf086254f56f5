// sndPlaySound and MessageBeep against the recording driver.
#include "win16/mmsystem/wave/sound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "refusing_server.h"
#include "support/temp_dir.h"
#include "wave_images.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"
#include "win16/user/user.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::duration;
using std::chrono::milliseconds;
using win16::RecordedSound;
using win16::SoundRole;

double SecondsSince(Clock::time_point t) { return duration<double>(Clock::now() - t).count(); }
double Seconds(Clock::duration d) { return duration<double>(d).count(); }

class SoundTest : public testing::Test {
 protected:
  void SetUp() override { win16::StartSoundRecording(); }
  void TearDown() override {
    sndPlaySound(nullptr, 0);
    std::this_thread::sleep_for(milliseconds(100));  // a stopped beep ends within a slice
    win16::StopSoundRecording();
  }
  static LPCSTR AsImage(const std::vector<uint8_t>& image) {
    return reinterpret_cast<LPCSTR>(image.data());
  }
};

TEST_F(SoundTest, CuePlaysWholeAndBlocksForItsLength) {
  for (int n : {2, 3, 4}) {
    SCOPED_TRACE(n);
    const auto image = ReadCueFile(n);
    const auto start = Clock::now();
    EXPECT_TRUE(sndPlaySound(AsImage(image), SND_MEMORY));
    const double blocked = SecondsSince(start);

    auto sounds = win16::TakeRecordedSounds();
    ASSERT_EQ(sounds.size(), 1u);
    const RecordedSound& s = sounds[0];
    EXPECT_EQ(s.role, SoundRole::kWave);
    EXPECT_EQ(s.format.rate, 11025u);
    EXPECT_EQ(s.format.channels, 1);
    EXPECT_EQ(s.format.bits, 8);
    const std::vector<uint8_t> data(image.begin() + 44,
                                    image.begin() + 44 + static_cast<ptrdiff_t>(s.samples.size()));
    EXPECT_EQ(s.samples, data);
    EXPECT_EQ(s.samples.size() + 44 + (s.samples.size() & 1), image.size());
    EXPECT_FALSE(s.stopped);
    // The call held its caller for the whole sound, and returned when it ended.
    EXPECT_GE(blocked, s.Seconds() * 0.99);
    EXPECT_LT(blocked, s.Seconds() + 0.5);
    EXPECT_GE(Seconds(s.Held()), s.Seconds() * 0.99);
  }
}

TEST_F(SoundTest, LongCueHoldsItsCallerAboutItsLength) {
  const auto image = ReadCueFile(1);
  const auto start = Clock::now();
  EXPECT_TRUE(sndPlaySound(AsImage(image), SND_MEMORY));
  const double blocked = SecondsSince(start);
  EXPECT_GE(blocked, 0.99 * 20480 / 11025.0);
  EXPECT_LT(blocked, 20480 / 11025.0 + 0.5);
}

TEST_F(SoundTest, MalformedOrUnsupportedCallsPlayNothing) {
  auto cue = ReadCueFile(4);
  auto truncated = cue;
  truncated[40] = 0xFF;  // data length beyond the image
  truncated[41] = 0xFF;
  const std::vector<uint8_t> garbage(64, 'x');
  EXPECT_FALSE(sndPlaySound(AsImage(truncated), SND_MEMORY));
  EXPECT_FALSE(sndPlaySound(AsImage(garbage), SND_MEMORY));
  EXPECT_FALSE(sndPlaySound("SystemExclamation", 0));  // no file or alias playing
  EXPECT_FALSE(sndPlaySound(AsImage(cue), 0));         // an image without SND_MEMORY
  EXPECT_TRUE(win16::TakeRecordedSounds().empty());
}

TEST_F(SoundTest, StopFromAnotherThreadCutsAPlayShort) {
  const auto image = ReadCueFile(1);
  std::thread stopper([] {
    std::this_thread::sleep_for(milliseconds(300));
    sndPlaySound(nullptr, 0);
  });
  const auto start = Clock::now();
  EXPECT_FALSE(sndPlaySound(AsImage(image), SND_MEMORY));
  const double blocked = SecondsSince(start);
  stopper.join();
  auto sounds = win16::TakeRecordedSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_TRUE(sounds[0].stopped);
  EXPECT_LT(blocked, 1.0);  // the cue is 1.86 s
  EXPECT_LT(sounds[0].samples.size(), 20480u);
}

TEST_F(SoundTest, AsyncPlayReturnsAtOnceAndStillPlays) {
  const auto image = ReadCueFile(4);
  EXPECT_TRUE(sndPlaySound(AsImage(image), SND_MEMORY | SND_ASYNC));
  const auto returned = Clock::now();
  ASSERT_TRUE(win16::WaitForRecordedSounds(1, milliseconds(5000)));
  auto sounds = win16::TakeRecordedSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].samples.size(), 2853u);
  EXPECT_GT(sounds[0].closed, returned);  // still playing when the call came back
}

TEST_F(SoundTest, BeepsAreDistinctAndDoNotBlock) {
  std::vector<uint8_t> samples[3];
  const UINT types[] = {MB_ICONEXCLAMATION, MB_ICONHAND, MB_OK};
  const SoundRole roles[] = {SoundRole::kExclamation, SoundRole::kHand, SoundRole::kDefault};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(types[i]);
    EXPECT_TRUE(MessageBeep(types[i]));
    const auto returned = Clock::now();
    ASSERT_TRUE(win16::WaitForRecordedSounds(1, milliseconds(5000)));
    auto sounds = win16::TakeRecordedSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].role, roles[i]);
    EXPECT_GT(sounds[0].closed, returned);
    EXPECT_GT(sounds[0].Seconds(), 0.1);
    EXPECT_LT(sounds[0].Seconds(), 0.5);
    EXPECT_FALSE(sounds[0].stopped);
    samples[i] = sounds[0].samples;
  }
  EXPECT_NE(samples[0], samples[1]);
  EXPECT_NE(samples[0], samples[2]);
  EXPECT_NE(samples[1], samples[2]);
}

TEST_F(SoundTest, ABurstOfBeepsDoesNotQueueUp) {
  for (int i = 0; i < 50; ++i) MessageBeep(MB_ICONHAND);
  std::this_thread::sleep_for(milliseconds(900));  // three beeps' worth
  // The first beep plays, and at most the one waiting behind it.
  const size_t played = win16::TakeRecordedSounds().size();
  EXPECT_GE(played, 1u);
  EXPECT_LE(played, 2u);
}

TEST_F(SoundTest, StopEndsTheBeepAndDropsTheWaitingOne) {
  // One beep playing and one waiting (or, if the worker was slow to pick up
  // the first, the second playing): the stop leaves one cut-short record.
  MessageBeep(MB_ICONEXCLAMATION);
  std::this_thread::sleep_for(milliseconds(50));
  MessageBeep(MB_ICONHAND);
  EXPECT_TRUE(sndPlaySound(nullptr, 0));
  std::this_thread::sleep_for(milliseconds(700));
  auto sounds = win16::TakeRecordedSounds();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_TRUE(sounds[0].stopped);
  EXPECT_LT(sounds[0].Seconds(), 0.2);
}

TEST_F(SoundTest, EveryDriverTakesACue) {
  // No device on a build machine: each real driver must either play or give
  // up quickly, and the call must come back either way.
  TempDir nowhere;  // and no server to spawn for the user either
  setenv("PULSE_SERVER", ("unix:" + (nowhere.path() / "none").string()).c_str(), 1);
  const auto image = ReadCueFile(3);
  for (const char* name : {"pulse", "alsa", "null", "recording"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(win16::SelectSoundDriver(name));
    const auto start = Clock::now();
    sndPlaySound(AsImage(image), SND_MEMORY);
    // Without a device a driver gives up well under 100 ms; the others play
    // the 8 ms click.
    EXPECT_LT(SecondsSince(start), 0.1);
  }
  EXPECT_FALSE(win16::SelectSoundDriver("oss"));
  unsetenv("PULSE_SERVER");
}

// With no server and no card every call returns at once and quietly.
TEST(SoundWithoutDeviceTest, CallsReturnQuickly) {
  TempDir nowhere;
  setenv("PULSE_SERVER", ("unix:" + (nowhere.path() / "none").string()).c_str(), 1);
  setenv("ALSA_CONFIG_PATH", (nowhere.path() / "none.conf").c_str(), 1);
  unsetenv("THERMEON_SOUND");
  win16::SelectSoundDriver(nullptr);
  const auto image = ReadCueFile(2);  // 0.92 s if it were played
  const auto start = Clock::now();
  for (int i = 0; i < 5; ++i) sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), SND_MEMORY);
  MessageBeep(MB_ICONHAND);
  sndPlaySound(nullptr, 0);
  EXPECT_LT(SecondsSince(start), 0.5);
  unsetenv("PULSE_SERVER");
  unsetenv("ALSA_CONFIG_PATH");
}

// A continuous alarm asks for its cue at every sample; with no device the
// monitor must not go looking for one each time, yet must find a server
// that starts later.
TEST(SoundWithoutDeviceTest, LooksForADeviceAtMostEveryFewSeconds) {
  TempDir dir;
  RefusingServer server(dir.path() / "native");
  setenv("PULSE_SERVER", ("unix:" + (dir.path() / "native").string()).c_str(), 1);
  unsetenv("THERMEON_SOUND");
  win16::SelectSoundDriver(nullptr);
  const auto image = ReadCueFile(3);
  sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), SND_MEMORY);
  const int first = server.connections();
  ASSERT_GT(first, 0) << "the sound server was never tried";

  for (int sample = 0; sample < 20; ++sample) {
    sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), SND_MEMORY);
    std::this_thread::sleep_for(milliseconds(50));
  }
  EXPECT_EQ(server.connections(), first) << "the server was tried again at once";

  std::this_thread::sleep_for(std::chrono::seconds(3));
  sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), SND_MEMORY);
  EXPECT_GT(server.connections(), first) << "a server that starts later would never be found";
  unsetenv("PULSE_SERVER");
  win16::SelectSoundDriver(nullptr);
}

}  // namespace
