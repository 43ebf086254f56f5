// Reads the program's icon file: the first image of a .ico, uncompressed
// BI_RGB at 1, 4 or 8 bits per pixel with its palette and transparency mask.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;  // row-major from the top-left
};

// Throws std::runtime_error saying what is wrong with a file it cannot read.
RgbaImage ReadIco(const std::vector<uint8_t>& file);
