#include "win16/mmsystem/wave/alert_tones.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace win16 {

namespace {

// Loud enough to be noticed, far from clipping.
constexpr double kPeak = 0.35 * 32767;
constexpr double kEdgeSeconds = 0.006;  // fade in and out, so no note clicks

struct Tone {
  double start;   // seconds
  double length;  // seconds
  double hz;
  bool harsh;  // odd harmonics, as a square wave has
};

OwnedSound Render(SoundRole role, double total_seconds, std::initializer_list<Tone> tones) {
  const size_t frames = static_cast<size_t>(total_seconds * kAlertRate);
  std::vector<double> mix(frames, 0.0);
  for (const Tone& t : tones) {
    const size_t first = static_cast<size_t>(t.start * kAlertRate);
    const size_t count = static_cast<size_t>(t.length * kAlertRate);
    for (size_t i = 0; i < count && first + i < frames; ++i) {
      const double s = static_cast<double>(i) / kAlertRate;
      const double edge = std::min({1.0, s / kEdgeSeconds, (t.length - s) / kEdgeSeconds});
      const double w = 2 * std::numbers::pi * t.hz * s;
      const double wave = t.harsh ? 0.6 * std::sin(w) + 0.2 * std::sin(3 * w) +
                                        0.12 * std::sin(5 * w) + 0.08 * std::sin(7 * w)
                                  : 0.85 * std::sin(w) + 0.15 * std::sin(2 * w);
      mix[first + i] += kPeak * edge * wave;
    }
  }
  OwnedSound sound;
  sound.role = role;
  sound.format = {1, kAlertRate, 16};
  sound.samples.reserve(frames * 2);
  for (double v : mix) {
    const auto sample = static_cast<int16_t>(std::lround(v));
    sound.samples.push_back(static_cast<uint8_t>(sample & 0xFF));
    sound.samples.push_back(static_cast<uint8_t>((sample >> 8) & 0xFF));
  }
  return sound;
}

}  // namespace

const OwnedSound& AlertTone(SoundRole role) {
  // Lower and shorter than the chime, so a refused entry is never taken
  // for an alarm's warning.
  static const OwnedSound plain = Render(SoundRole::kDefault, 0.14, {{0.0, 0.14, 660, false}});
  static const OwnedSound exclamation =
      Render(SoundRole::kExclamation, 0.27, {{0.0, 0.11, 880, false}, {0.12, 0.15, 1320, false}});
  static const OwnedSound hand =
      Render(SoundRole::kHand, 0.30,
             {{0.0, 0.07, 330, true}, {0.1, 0.07, 330, true}, {0.2, 0.1, 247, true}});
  if (role == SoundRole::kDefault) return plain;
  return role == SoundRole::kHand ? hand : exclamation;
}

}  // namespace win16
