// The RIFF WAVE parser on arbitrary bytes: it must refuse or accept without
// reading outside them, and what it accepts must lie inside them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "win16/mmsystem/wave/riff_wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  win16::PcmSound sound;
  if (win16::ParseRiffWave(data, size, &sound) == win16::RiffStatus::kOk) {
    if (sound.samples < data || sound.samples + sound.bytes > data + size) std::abort();
    if (sound.bytes % sound.format.BlockAlign() != 0) std::abort();
    unsigned sum = 0;  // touch every sample, so ASan checks the span
    for (size_t i = 0; i < sound.bytes; ++i) sum += sound.samples[i];
    volatile unsigned sink = sum;
    (void)sink;
  }
  // The size an image claims for itself, as sndPlaySound takes it, read only
  // when the bytes are there.
  if (size >= 8) {
    const size_t claimed = win16::RiffClaimedSize(data);
    if (claimed > win16::kMaxWaveImageBytes) std::abort();
    if (claimed != 0 && claimed <= size) win16::ParseRiffWave(data, claimed, &sound);
  }
  return 0;
}
