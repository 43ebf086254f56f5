// The monitor's four wave cues, synthesised with integer arithmetic only, so
// every compiler and C library gives the same bytes and the committed .wav
// files can be checked against a fresh run.
#pragma once

#include <cstdint>
#include <vector>

namespace wavegen {

inline constexpr int kCueCount = 4;
inline constexpr int kCueRate = 11025;  // samples per second, 8-bit unsigned mono

// Number of sample bytes of cue n (1..4): the lengths the program's cues have
// always had.
int CueSampleCount(int n);

// The 8-bit unsigned samples of cue n: 1 a warning chime, 2 an urgent alarm,
// 3 a short click, 4 a refusal.
std::vector<uint8_t> SynthesiseCue(int n);

// A whole RIFF WAVE image of cue n, as it is stored in res/.
std::vector<uint8_t> MakeCueImage(int n);

}  // namespace wavegen
