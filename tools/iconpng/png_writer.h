// Writes an RGBA picture as a PNG file (8 bits per channel). The data is
// stored in uncompressed deflate blocks: these icons are small, and the
// tool stays within the standard library.
#pragma once

#include <cstdint>
#include <vector>

#include "ico_reader.h"

std::vector<uint8_t> EncodePng(const RgbaImage& image);

// Each pixel becomes a factor x factor block: no smoothing, so the
// enlarged icon stays as crisp as the original.
RgbaImage EnlargeNearest(const RgbaImage& image, int factor);
