/*
 * Builds the image front to back in one buffer, with every size computed from the sample count
 * before anything is written.
 */
#include "riff_writer.h"

namespace wavegen {

namespace {

// Takes a four-letter literal; its terminating NUL is the fifth char and is not written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Shifts put the low byte first whatever the host's byte order.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> MakeWaveImage(const std::vector<uint8_t>& samples, uint32_t rate) {
  const uint32_t data_size = static_cast<uint32_t>(samples.size());
  const uint32_t pad = data_size & 1u;
  std::vector<uint8_t> out;
  out.reserve(44 + data_size + pad);
  PutTag(out, "RIFF");
  // Counts everything after this field: 85 samples give 4 + 24 + 94 = 122, in an image of 130
  // bytes.
  PutLe(out, 4 + (8 + 16) + (8 + data_size + pad), 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);     // PCM
  PutLe(out, 1, 2);     // one channel
  PutLe(out, rate, 4);  // samples per second
  PutLe(out, rate, 4);  // bytes per second: one byte per sample
  PutLe(out, 1, 2);     // block alignment
  PutLe(out, 8, 2);     // bits per sample
  PutTag(out, "data");
  // The pad byte is left out of this size, though the RIFF size includes it.
  PutLe(out, data_size, 4);
  out.insert(out.end(), samples.begin(), samples.end());
  if (pad) out.push_back(0);
  return out;
}

}  // namespace wavegen
