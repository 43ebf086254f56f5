// RIFF WAVE images for the sound tests: the committed cues, and images built
// field by field so each test can break exactly one thing.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<uint8_t> ReadCueFile(int n) {
  std::ifstream in(std::string(THERMEON_SOURCE_DIR) + "/res/sound" + std::to_string(n) + ".wav",
                   std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class WaveImage {
 public:
  WaveImage& Tag(const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(tag[i]));
    return *this;
  }
  WaveImage& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  WaveImage& U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  WaveImage& Bytes(size_t n, uint8_t value) {
    bytes_.insert(bytes_.end(), n, value);
    return *this;
  }
  // A "fmt " chunk of 16 bytes.
  WaveImage& Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                    uint16_t align = 0) {
    if (align == 0) align = static_cast<uint16_t>(channels * bits / 8);
    return Tag("fmt ")
        .U32(16)
        .U16(tag)
        .U16(channels)
        .U32(rate)
        .U32(rate * align)
        .U16(align)
        .U16(bits);
  }
  // Sets the RIFF length field from the bytes so far.
  std::vector<uint8_t> Done(int64_t length_adjust = 0) const {
    std::vector<uint8_t> out = bytes_;
    const uint32_t length =
        static_cast<uint32_t>(static_cast<int64_t>(out.size()) - 8 + length_adjust);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return out;
  }

  static WaveImage Header() {
    WaveImage w;
    w.Tag("RIFF").U32(0).Tag("WAVE");
    return w;
  }

 private:
  std::vector<uint8_t> bytes_;
};
