// The committed cues: their exact RIFF layout, that the generator still makes
// them byte for byte, and that they sound like what they stand for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cue_synth.h"
#include "support/temp_dir.h"

namespace {

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> ReadCommittedCue(int n) {
  return ReadFile(std::string(THERMEON_SOURCE_DIR) + "/res/sound" + std::to_string(n) + ".wav");
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}

std::string Tag(const std::vector<uint8_t>& b, size_t at) {
  return std::string(b.begin() + at, b.begin() + at + 4);
}

struct CueLayout {
  int n;
  uint32_t data_size;
  uint32_t riff_length;
};
const CueLayout kLayouts[] = {{1, 20480, 20516}, {2, 10119, 10156}, {3, 85, 122}, {4, 2853, 2890}};

std::vector<uint8_t> Samples(const std::vector<uint8_t>& image) {
  return {image.begin() + 44, image.begin() + 44 + Le(image, 40, 4)};
}

TEST(WavegenTest, CommittedCuesHaveTheCanonicalLayout) {
  for (const auto& c : kLayouts) {
    SCOPED_TRACE(c.n);
    const auto b = ReadCommittedCue(c.n);
    const uint32_t pad = c.data_size & 1;
    ASSERT_EQ(b.size(), 44 + c.data_size + pad);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    EXPECT_EQ(Le(b, 4, 4), c.riff_length);
    EXPECT_EQ(b.size(), 8 + c.riff_length);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(Le(b, 16, 4), 16u);
    EXPECT_EQ(Le(b, 20, 2), 1u);  // PCM
    EXPECT_EQ(Le(b, 22, 2), 1u);  // mono
    EXPECT_EQ(Le(b, 24, 4), 11025u);
    EXPECT_EQ(Le(b, 28, 4), 11025u);  // bytes per second
    EXPECT_EQ(Le(b, 32, 2), 1u);      // block alignment
    EXPECT_EQ(Le(b, 34, 2), 8u);
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(Le(b, 40, 4), c.data_size);
    if (pad) {
      EXPECT_EQ(b.back(), 0);
    }
  }
}

TEST(WavegenTest, GeneratorReproducesTheCommittedFiles) {
  for (const auto& c : kLayouts) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(wavegen::MakeCueImage(c.n), ReadCommittedCue(c.n))
        << "run: cmake --build build --target regenerate_cues";
  }
}

TEST(WavegenTest, ToolWritesTheCommittedFiles) {
  TempDir out;
  const std::string command =
      std::string(THERMEON_BINARY_DIR) + "/tools/wavegen/wavegen " + out.path().string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ReadFile((out.path() / ("sound" + std::to_string(n) + ".wav")).string()),
              ReadCommittedCue(n));
  }
}

TEST(WavegenTest, NoClippingAndNoStepAtEitherEnd) {
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const auto s = Samples(ReadCommittedCue(n));
    int lo = 255, hi = 0;
    for (uint8_t v : s) {
      lo = std::min<int>(lo, v);
      hi = std::max<int>(hi, v);
    }
    EXPECT_GT(lo, 0);
    EXPECT_LT(hi, 255);
    EXPECT_GT(hi - lo, 100) << "loud enough to be heard";
    if (n == 3) continue;  // a click is a step by design
    for (size_t i = 0; i < 8; ++i) {
      EXPECT_NEAR(s[i], 128, 2 + static_cast<int>(i)) << "starts from silence";
      EXPECT_NEAR(s[s.size() - 1 - i], 128, 2 + static_cast<int>(i)) << "ends in silence";
    }
  }
}

// Zero crossings per second of the sounding part: a rough pitch.
double Pitch(const std::vector<uint8_t>& s) {
  int crossings = 0, sounding = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if ((s[i - 1] < 128) != (s[i] < 128)) ++crossings;
    if (std::abs(s[i] - 128) > 4) ++sounding;
  }
  return crossings * 11025.0 / 2 / std::max(sounding, 1);
}

double Rms(const std::vector<uint8_t>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += (s[i] - 128.0) * (s[i] - 128.0);
  return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(WavegenTest, CuesSoundLikeWhatTheyStandFor) {
  const auto warning = Samples(ReadCommittedCue(1));
  const auto alarm = Samples(ReadCommittedCue(2));
  const auto click = Samples(ReadCommittedCue(3));
  const auto refusal = Samples(ReadCommittedCue(4));
  // The alarm is higher-pitched than the warning; the refusal is low.
  EXPECT_GT(Pitch(alarm), 1.5 * Pitch(warning));
  EXPECT_LT(Pitch(refusal), 0.6 * Pitch(warning));
  // The alarm pulses: silent gaps between its beeps (the second gap ~0.11 s in).
  EXPECT_LT(Rms(alarm, 1100, 1600), 2.0);
  EXPECT_GT(Rms(alarm, 100, 900), 30.0);
  // The warning chime rings again: louder after the second strike than before it.
  EXPECT_GT(Rms(warning, 4500, 5000), 2 * Rms(warning, 4000, 4400));
  // The click dies away within its few milliseconds.
  EXPECT_GT(Rms(click, 0, 20), 8 * Rms(click, 65, 85));
}

}  // namespace
