// The cues in the program's own resources: loading, the UseWaveFile switch,
// blocking play and release.
#include "platform/cues.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/monitor_state.h"
#include "win16/kernel/balance_check.h"
#include "win16/kernel/module.h"
#include "win16/kernel/resource_lookup.h"
#include "win16/mmsystem/wave/recording/sound_recording.h"
#include "win16/mmsystem/wave/sound.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> ReadCueFile(int n) {
  // The path comes from the source tree, so the expected bytes are independent of the resources
  // under test. A file that cannot be opened gives an empty vector.
  std::ifstream in(std::string(THERMEON_SOURCE_DIR) + "/res/sound" + std::to_string(n) + ".wav",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads the data size from bytes 40 to 42 of the WAV header, low byte first, and returns that many
// bytes from offset 44. Bytes 37, 11, 0 give 37 + 11 * 256 = 2853. This holds only while the data
// chunk directly follows a 44-byte header.
std::vector<uint8_t> CueSamples(int n) {
  const auto image = ReadCueFile(n);
  const size_t size = image[40] | image[41] << 8 | image[42] << 16;
  return {image.begin() + 44, image.begin() + 44 + static_cast<ptrdiff_t>(size)};
}

HINSTANCE ProgramInstance() { return win16::RegisterModule(win16::ModuleResources()); }

class CuesTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetMonitorState();
    win16::StartSoundRecording(win16::RecordingPace::kInstant);
    LoadCues(ProgramInstance());
  }
  void TearDown() override {
    // Also runs after a test that has already called FreeCues, so a second release must be
    // harmless.
    FreeCues();
    win16::StopSoundRecording();
  }
};

TEST_F(CuesTest, LoadLocksTheFourImagesFromTheResources) {
  LPSTR images[] = {lpSound1, lpSound2, lpSound3, lpSound4};
  HGLOBAL handles[] = {hSound1, hSound2, hSound3, hSound4};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    ASSERT_NE(handles[n - 1], nullptr);
    ASSERT_NE(images[n - 1], nullptr);
    const auto file = ReadCueFile(n);
    // Compares only the file's length; the entry's size, checked below, shows that the resource
    // holds nothing more.
    EXPECT_EQ(std::memcmp(images[n - 1], file.data(), file.size()), 0);
    const std::string name = "SOUND" + std::to_string(n);
    const auto* entry = win16::FindResourceEntry(ProgramInstance(), name.c_str(), "WAVE");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->size, file.size());
    // The mask includes the discardable bit but the expected value does not, so a discardable cue
    // fails here.
    EXPECT_EQ(entry->flags &
                  (win16::kResourceMoveable | win16::kResourcePure | win16::kResourceDiscardable),
              win16::kResourceMoveable | win16::kResourcePure);
  }
  const auto usage = win16::GetResourceUsage(ProgramInstance());
  EXPECT_EQ(usage.loaded, 4);
  EXPECT_EQ(usage.locks, 4);
}

TEST_F(CuesTest, FreeReleasesEveryCue) {
  FreeCues();
  const auto usage = win16::GetResourceUsage(ProgramInstance());
  EXPECT_EQ(usage.loaded, 0);
  EXPECT_EQ(usage.locks, 0);
  EXPECT_EQ(hSound1, nullptr);
  EXPECT_EQ(lpSound4, nullptr);
  EXPECT_EQ(win16::BalanceFaults(), 0);
  // A late cue after the release plays nothing and touches nothing.
  UseWaveFile = 1;
  PlayCue(1);
  EXPECT_TRUE(win16::TakeRecordedSounds().empty());
}

TEST_F(CuesTest, PlaysOnlyWhenUseWaveFileIsOne) {
  // The values other than 0 show that the switch is compared with 1, not merely tested for being
  // nonzero.
  for (int16_t value : {0, 2, -1, 256}) {
    SCOPED_TRACE(value);
    UseWaveFile = value;
    for (int n = 1; n <= 4; ++n) PlayCue(n);
    EXPECT_TRUE(win16::TakeRecordedSounds().empty());
  }
  UseWaveFile = 1;
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    PlayCue(n);
    // Taking the sounds also empties the recording, so each round finds just its own cue.
    auto sounds = win16::TakeRecordedSounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].samples, CueSamples(n));
  }
  // The switch is still 1 here, so the silence comes from the cue number alone.
  for (int n : {0, 5, -1}) PlayCue(n);
  EXPECT_TRUE(win16::TakeRecordedSounds().empty());
}

TEST_F(CuesTest, CueHoldsTheCallerForItsLength) {
  // Replaces the fixture's instant pace, under which a cue would take no time to play.
  win16::StartSoundRecording(win16::RecordingPace::kRealTime);
  UseWaveFile = 1;
  const auto start = Clock::now();
  PlayCue(4);
  const double held = std::chrono::duration<double>(Clock::now() - start).count();
  // 2853 samples at 11025 a second last about 0.259 s, so the call must take at least 0.256 s and
  // less than 0.759 s.
  EXPECT_GE(held, 0.99 * 2853 / 11025.0);
  EXPECT_LT(held, 2853 / 11025.0 + 0.5);
  ASSERT_EQ(win16::TakeRecordedSounds().size(), 1u);
}

}  // namespace
