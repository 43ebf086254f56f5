/*
 * Walks the chunks of an in-memory RIFF WAVE image from front to back until it meets the samples.
 * The result points into the image instead of copying it, so the image must outlive the PcmSound.
 * The format chunk has to come first, because its frame size is needed to cut the samples to whole
 * frames. A caller that holds only a pointer gets the size to parse from RiffClaimedSize.
 */
#include "win16/mmsystem/wave/riff_wave.h"

#include <cstring>

namespace win16 {

namespace {

constexpr size_t kChunkHeaderBytes = 8;
constexpr size_t kFormatBytes = 16;
constexpr uint16_t kFormatPcm = 1;

// Built byte by byte, so neither alignment nor the host's byte order matters. Each byte is widened
// before its shift, as a top byte of 0x80 or more would not fit an int.
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
bool IsTag(const uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

RiffStatus ParseFormat(const uint8_t* p, uint32_t size, PcmFormat* format) {
  if (size < kFormatBytes) return RiffStatus::kNoFormat;
  PcmFormat f;
  const uint16_t tag = Le16(p);
  f.channels = Le16(p + 2);
  f.rate = Le32(p + 4);
  const uint16_t block_align = Le16(p + 12);
  f.bits = Le16(p + 14);
  if (tag != kFormatPcm) return RiffStatus::kUnsupported;
  if (f.channels < 1 || f.channels > kMaxChannels) return RiffStatus::kUnsupported;
  if (f.bits != 8 && f.bits != 16) return RiffStatus::kUnsupported;
  if (f.rate < kMinSampleRate || f.rate > kMaxSampleRate) return RiffStatus::kUnsupported;
  // Stereo at 16 bits must say 4 here. After the checks above the frame size is 1, 2 or 4, so
  // ParseRiffWave can divide by it.
  if (block_align != f.BlockAlign()) return RiffStatus::kUnsupported;
  *format = f;
  return RiffStatus::kOk;
}

}  // namespace

double PcmSound::Seconds() const {
  const uint16_t align = format.BlockAlign();
  if (align == 0 || format.rate == 0) return 0;
  return static_cast<double>(bytes / align) / format.rate;
}

RiffStatus ParseRiffWave(const uint8_t* image, size_t size, PcmSound* sound) {
  if (image == nullptr || size < 12) return RiffStatus::kNotRiffWave;
  if (!IsTag(image, "RIFF") || !IsTag(image + 8, "WAVE")) return RiffStatus::kNotRiffWave;
  const uint64_t claimed = uint64_t{Le32(image + 4)} + 8;
  if (claimed > size) return RiffStatus::kTruncated;
  const size_t end = static_cast<size_t>(claimed);

  bool have_format = false;
  PcmFormat format;
  size_t at = 12;
  while (at < end) {
    // `at` never passes `end`, so the subtraction cannot wrap.
    if (end - at < kChunkHeaderBytes) return RiffStatus::kTruncated;
    const uint8_t* header = image + at;
    const uint32_t chunk_size = Le32(header + 4);
    at += kChunkHeaderBytes;
    if (chunk_size > end - at) return RiffStatus::kTruncated;
    const uint8_t* body = image + at;
    if (IsTag(header, "fmt ") && !have_format) {
      if (RiffStatus s = ParseFormat(body, chunk_size, &format); s != RiffStatus::kOk) return s;
      have_format = true;
    } else if (IsTag(header, "data")) {
      if (!have_format) return RiffStatus::kNoFormat;
      sound->format = format;
      sound->samples = body;
      // With 4-byte frames, a chunk of 1003 bytes gives 1000.
      sound->bytes = chunk_size - chunk_size % format.BlockAlign();
      return RiffStatus::kOk;
    }
    // A chunk of odd length is followed by a pad byte, which a last chunk
    // may lack.
    at += chunk_size;
    // A 5-byte chunk moves `at` on by 6.
    if ((chunk_size & 1u) && at < end) ++at;
  }
  return have_format ? RiffStatus::kNoData : RiffStatus::kNoFormat;
}

size_t RiffClaimedSize(const uint8_t* image) {
  if (image == nullptr) return 0;
  static constexpr char kRiff[] = "RIFF";
  for (int i = 0; i < 4; ++i) {
    if (image[i] != static_cast<uint8_t>(kRiff[i])) return 0;
  }
  // Added in 64 bits, since a length field near 0xFFFFFFFF plus 8 would wrap to a tiny size.
  const uint64_t claimed = uint64_t{Le32(image + 4)} + 8;
  return claimed > kMaxWaveImageBytes ? kMaxWaveImageBytes : static_cast<size_t>(claimed);
}

}  // namespace win16
