// Encodes indexed pictures as the two file formats the resources use: a
// 4-bit BI_RGB bottom-up .bmp, and a one-image 16-colour .ico with its
// transparency mask.
#pragma once

#include <cstdint>
#include <vector>

#include "indexed_image.h"
#include "palette.h"

std::vector<uint8_t> EncodeBmp(const IndexedImage& image, const Palette& palette);

// transparent holds one flag per pixel, row-major from the top-left; the
// colour of a transparent pixel is stored as index 0 so that the icon's
// AND/XOR pair leaves the screen untouched there.
std::vector<uint8_t> EncodeIco(const IndexedImage& image, const std::vector<bool>& transparent,
                               const Palette& palette);
