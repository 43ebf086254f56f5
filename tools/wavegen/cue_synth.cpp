#include "cue_synth.h"

#include <array>
#include <cstdlib>

#include "riff_writer.h"

namespace wavegen {

namespace {

constexpr int kSineBits = 12;
constexpr int kSineSize = 1 << kSineBits;  // entries per full turn
constexpr int64_t kOne30 = int64_t{1} << 30;
// pi / 2 in Q30.
constexpr int64_t kHalfPiQ30 = 1686629713;
// Samples stay this far inside 0..255, so nothing ever clips.
constexpr int kMaxExcursion = 112;

// One turn of a sine in Q15, from its Taylor series in Q30 fixed point.
const std::array<int32_t, kSineSize>& SineTable() {
  static const std::array<int32_t, kSineSize> table = [] {
    std::array<int32_t, kSineSize> t{};
    const int quarter = kSineSize / 4;
    auto mul = [](int64_t a, int64_t b) { return (a * b) >> 30; };
    for (int i = 0; i <= quarter; ++i) {
      const int64_t x = kHalfPiQ30 * i / quarter;
      const int64_t x2 = mul(x, x);
      // x - x^3/3! + x^5/5! - x^7/7! + x^9/9! - x^11/11!, Horner form.
      int64_t s = kOne30 - x2 / 110;
      s = kOne30 - mul(x2, s) / 72;
      s = kOne30 - mul(x2, s) / 42;
      s = kOne30 - mul(x2, s) / 20;
      s = kOne30 - mul(x2, s) / 6;
      s = mul(x, s);
      int32_t q15 = static_cast<int32_t>((s + (int64_t{1} << 14)) >> 15);
      if (q15 > 32767) q15 = 32767;
      t[i] = q15;
      t[kSineSize / 2 - i] = q15;
      t[(kSineSize / 2 + i) % kSineSize] = -q15;
      t[(kSineSize - i) % kSineSize] = -q15;
    }
    return t;
  }();
  return table;
}

int32_t Sine(uint32_t phase) { return SineTable()[phase >> (32 - kSineBits)]; }

// Raised-cosine ramp from 0 to 65536 as i goes from 0 to n, in Q16.
int64_t Ramp(int i, int n) {
  if (i >= n) return 65536;
  const uint32_t phase = static_cast<uint32_t>((uint64_t{1} << 30) + (uint64_t{1} << 31) * i / n);
  return 32768 - Sine(phase);  // (1 - cos(pi i / n)) / 2
}

// One note: a fundamental with a few harmonics, shaped by a raised-cosine
// attack and release and an optional exponential decay.
struct Note {
  int start;                     // first sample
  int length;                    // samples
  uint32_t hz;                   // fundamental
  int amplitude;                 // peak, in sample steps (of 127)
  std::array<int, 4> harmonics;  // weights of 1f..4f, summing to 256 at most
  int attack;                    // samples
  int release;                   // samples
  int64_t decay;                 // per-sample factor in Q30; kOne30 for none
};

// Mixed sample values in units of 2^39 of a sample step.
using Mix = std::vector<int64_t>;

void Render(const Note& note, Mix& mix) {
  const uint32_t step = static_cast<uint32_t>((uint64_t{note.hz} << 32) / kCueRate);
  uint32_t phase = 0;
  int64_t decay = kOne30;
  for (int i = 0; i < note.length; ++i, phase += step) {
    int64_t wave = 0;  // Q15 * weight (Q8)
    for (int h = 0; h < 4; ++h) {
      if (note.harmonics[h])
        wave += int64_t{note.harmonics[h]} * Sine(phase * static_cast<uint32_t>(h + 1));
    }
    const int64_t env = Ramp(i, note.attack) * Ramp(note.length - 1 - i, note.release) >> 16;
    const int64_t shaped = (wave * note.amplitude * env) >> 16;  // still Q23
    mix[note.start + i] += (shaped * decay) >> 14;               // Q23 * Q30 >> 14 = Q39
    decay = (decay * note.decay) >> 30;
  }
}

std::vector<uint8_t> ToSamples(const Mix& mix) {
  std::vector<uint8_t> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    const int64_t v = (mix[i] + (int64_t{1} << 38)) >> 39;
    if (v > kMaxExcursion || v < -kMaxExcursion) std::abort();  // a cue design error
    out[i] = static_cast<uint8_t>(128 + v);
  }
  return out;
}

// Fades the last n samples to silence, so a long cue never ends on a step.
void FadeOut(Mix& mix, int n) {
  const int size = static_cast<int>(mix.size());
  for (int i = 0; i < n; ++i) mix[size - n + i] = mix[size - n + i] * Ramp(n - 1 - i, n) >> 16;
}

constexpr int64_t kChimeDecay = 1073281748;  // e^(-3/7000): 5 % after 0.63 s
constexpr int64_t kClickDecay = 1025589149;  // e^(-3.9/85): 2 % by its end

// Cue 1, the Level 1 warning: a calm two-note chime, rung twice.
Mix Warning() {
  Mix mix(CueSampleCount(1));
  const std::array<int, 4> bell = {200, 36, 20, 0};
  const int strikes[][2] = {{0, 659}, {4410, 523}, {10250, 659}, {14660, 523}};
  for (const auto& s : strikes) {
    const int length = s[0] + 7000 <= 20480 ? 7000 : 20480 - s[0];
    Render({s[0], length, static_cast<uint32_t>(s[1]), 92, bell, 60, 1000, kChimeDecay}, mix);
  }
  FadeOut(mix, 300);
  return mix;
}

// Cue 2, the Level 2 alarm: six fast bright beeps alternating high and low.
Mix Alarm() {
  Mix mix(CueSampleCount(2));
  const std::array<int, 4> bright = {170, 40, 46, 0};
  for (int k = 0; k < 6; ++k) {
    Render({k * 1686, 1000, k % 2 ? 1175u : 1480u, 100, bright, 40, 80, kOne30}, mix);
  }
  return mix;
}

// Cue 3, the button click: a few milliseconds of a quickly dying tick.
Mix Click() {
  Mix mix(CueSampleCount(3));
  Render({0, 85, 2205, 100, {200, 56, 0, 0}, 2, 10, kClickDecay}, mix);
  return mix;
}

// Cue 4, the refusal: a low, buzzy "uh-uh", the second note lower.
Mix Refusal() {
  Mix mix(CueSampleCount(4));
  const std::array<int, 4> buzz = {120, 70, 45, 21};
  Render({0, 1300, 233, 95, buzz, 90, 150, kOne30}, mix);
  Render({1500, 1353, 175, 95, buzz, 90, 150, kOne30}, mix);
  return mix;
}

}  // namespace

int CueSampleCount(int n) {
  static constexpr int kCounts[kCueCount] = {20480, 10119, 85, 2853};
  return n >= 1 && n <= kCueCount ? kCounts[n - 1] : 0;
}

std::vector<uint8_t> SynthesiseCue(int n) {
  switch (n) {
    case 1:
      return ToSamples(Warning());
    case 2:
      return ToSamples(Alarm());
    case 3:
      return ToSamples(Click());
    case 4:
      return ToSamples(Refusal());
    default:
      return {};
  }
}

std::vector<uint8_t> MakeCueImage(int n) { return MakeWaveImage(SynthesiseCue(n), kCueRate); }

}  // namespace wavegen
