// A cue through a real sound server: a PulseAudio server of the test's own
// with a null sink, its monitor recorded, and the recorded sound compared
// with the cue. The null sink's clock runs slow on build machines, so the
// test checks what the server played, not how long that took.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "private_pulse_server.h"
#include "wave_images.h"
#include "win16/mmsystem/wave/sound.h"
#include "win16/mmsystem/wave/sound_driver.h"

namespace {

constexpr int kThreshold = 4;  // steps from silence that count as sound

// First and one past the last sample that is not silence.
std::pair<size_t, size_t> SoundingSpan(const std::vector<uint8_t>& s, size_t from = 0) {
  size_t first = s.size(), last = 0;
  for (size_t i = from; i < s.size(); ++i) {
    if (std::abs(s[i] - 128) > kThreshold) {
      if (first == s.size()) first = i;
      last = i + 1;
    }
  }
  return {first, last};
}

int ZeroCrossings(const std::vector<uint8_t>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 128) != (s[i] < 128);
  return n;
}

TEST(PulseNullSinkTest, CueIsPlayedWholeThroughTheServer) {
  PrivatePulseServer pulse;
  ASSERT_TRUE(pulse.ready()) << "pulseaudio did not start (sh scripts/bootstrap.sh installs it)\n"
                             << pulse.log();
  setenv("PULSE_SERVER", pulse.server().c_str(), 1);
  ASSERT_TRUE(win16::SelectSoundDriver("pulse"));

  ASSERT_TRUE(pulse.StartCapture(11025));
  // The monitor is slow to start: wait until a tenth of a second of silence
  // has been recorded, so the recording holds the cue from its start.
  for (int i = 0; i < 100 && pulse.Captured().size() < 1102; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const auto image = ReadCueFile(2);
  EXPECT_TRUE(sndPlaySound(reinterpret_cast<LPCSTR>(image.data()), SND_MEMORY));
  // The monitor has its own latency: wait until the recording holds the cue
  // and a quarter second of silence after it (or give up after a while).
  const std::vector<uint8_t> cue(image.begin() + 44, image.begin() + 44 + 10119);
  const auto [cue_first, cue_last] = SoundingSpan(cue);
  for (int i = 0; i < 100; ++i) {
    const auto so_far = pulse.Captured();
    const auto [first, last] = SoundingSpan(so_far);
    if (first < last && last - first >= (cue_last - cue_first) * 95 / 100 &&
        so_far.size() > last + 2756) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const auto captured = pulse.StopCapture();
  win16::SelectSoundDriver(nullptr);
  unsetenv("PULSE_SERVER");

  const auto [got_first, got_last] = SoundingSpan(captured);
  ASSERT_LT(got_first, captured.size()) << "the server recorded only silence";
  EXPECT_GT(got_first, 0u) << "the recording missed the cue's start";
  const double cue_seconds = (cue_last - cue_first) / 11025.0;
  const double got_seconds = (got_last - got_first) / 11025.0;
  EXPECT_NEAR(got_seconds, cue_seconds, 0.01 + 0.02 * cue_seconds);
  // The same sound, not just as long: about the same number of zero crossings.
  const int cue_crossings = ZeroCrossings(cue, cue_first, cue_last);
  const int got_crossings = ZeroCrossings(captured, got_first, got_last);
  EXPECT_NEAR(got_crossings, cue_crossings, 0.1 * cue_crossings);
  // Played once, so nothing sounds after its end.
  EXPECT_EQ(SoundingSpan(captured, got_last).first, captured.size());
}

}  // namespace
