// Reads the header of an in-memory RIFF WAVE image and finds its PCM samples.
// Qt-free and allocation-free, so the fuzz build can take it alone. It checks
// every length against the bytes it is given and never reads past them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win16 {

// Limits of what the player accepts; outside them an image is refused.
inline constexpr uint32_t kMinSampleRate = 1000;
inline constexpr uint32_t kMaxSampleRate = 192000;
inline constexpr uint16_t kMaxChannels = 2;
// A bound on the image size taken from its own header, so a corrupt length
// field cannot make the player walk through gigabytes of memory.
inline constexpr size_t kMaxWaveImageBytes = size_t{64} << 20;

struct PcmFormat {
  uint16_t channels = 0;  // 1 or 2, interleaved
  uint32_t rate = 0;      // frames per second
  uint16_t bits = 0;      // 8 (unsigned) or 16 (signed little-endian)
  uint16_t BlockAlign() const { return static_cast<uint16_t>(channels * (bits / 8)); }
};

// Samples of a parsed image; `samples` points into the image.
struct PcmSound {
  PcmFormat format;
  const uint8_t* samples = nullptr;
  size_t bytes = 0;  // a whole number of frames
  double Seconds() const;
};

enum class RiffStatus {
  kOk,
  kNotRiffWave,  // no "RIFF" ... "WAVE" header
  kTruncated,    // a length field runs past the image
  kNoFormat,     // no "fmt " chunk before "data", or one too short
  kUnsupported,  // not 8/16-bit PCM with 1 or 2 channels at a sane rate
  kNoData,       // no "data" chunk
};

// Parses an image of exactly `size` bytes. On kOk, `sound` describes the
// first "data" chunk, cut to whole frames; otherwise `sound` is untouched.
RiffStatus ParseRiffWave(const uint8_t* image, size_t size, PcmSound* sound);

// The size an image claims for itself: 8 plus its RIFF length field, capped
// at kMaxWaveImageBytes. 0 when it does not begin with "RIFF"; the length
// field is read only after those four bytes matched, one byte at a time, so
// a short block that is not an image is never read beyond its first byte
// that differs.
size_t RiffClaimedSize(const uint8_t* image);

}  // namespace win16
