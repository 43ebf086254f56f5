// Writes 8-bit mono PCM as a canonical RIFF WAVE image: the RIFF header, a
// 16-byte "fmt " chunk and the "data" chunk, with the pad byte that RIFF
// wants after a chunk of odd length. Nothing else.
#pragma once

#include <cstdint>
#include <vector>

namespace wavegen {

std::vector<uint8_t> MakeWaveImage(const std::vector<uint8_t>& samples, uint32_t rate);

}  // namespace wavegen
