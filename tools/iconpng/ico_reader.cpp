/*
 * Decodes the first image of an icon file into RGBA pixels, top row first. ReadIco follows the
 * first directory entry to the image, checks its header, then takes each pixel's colour from the
 * palette and its alpha from the one-bit mask. File reads go through Bytes, which throws instead
 * of reading past the end.
 */
#include "ico_reader.h"

#include <stdexcept>

namespace {

// Little-endian reads from a vector it only refers to, so the vector must outlive it.
class Bytes {
 public:
  explicit Bytes(const std::vector<uint8_t>& data) : data_(data) {}
  uint32_t U8(size_t at) const { return data_.at(Check(at, 1)); }
  uint32_t U16(size_t at) const { return U8(at) | U8(at + 1) << 8; }
  uint32_t U32(size_t at) const { return U16(at) | U16(at + 2) << 16; }
  size_t Check(size_t at, size_t length) const {
    // Testing at first keeps the subtraction from wrapping, and at + length, which could overflow,
    // is never formed.
    if (at > data_.size() || length > data_.size() - at)
      throw std::runtime_error("icon file is cut short");
    return at;
  }

 private:
  const std::vector<uint8_t>& data_;
};

// Rows of a DIB are padded to whole 32-bit words.
size_t RowBytes(int width, int bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }

}  // namespace

RgbaImage ReadIco(const std::vector<uint8_t>& file) {
  const Bytes in(file);
  if (in.U16(0) != 0 || in.U16(2) != 1 || in.U16(4) == 0)
    throw std::runtime_error("not an icon file");
  // The directory's 6-byte header comes first; its first entry holds the image's length at byte 8
  // and its offset at byte 12.
  const size_t image = in.U32(6 + 12);
  const size_t image_length = in.U32(6 + 8);
  in.Check(image, image_length);

  const size_t header_size = in.U32(image);
  const int width = static_cast<int>(in.U32(image + 4));
  const int stacked_height = static_cast<int>(in.U32(image + 8));
  const int bits = static_cast<int>(in.U16(image + 14));
  const uint32_t compression = in.U32(image + 16);
  if (header_size < 40 || compression != 0) throw std::runtime_error("icon image is not BI_RGB");
  if (bits != 1 && bits != 4 && bits != 8)
    throw std::runtime_error("icon image is not 1, 4 or 8 bits per pixel");
  // The stored height counts the colour image and its mask stacked.
  const int height = stacked_height / 2;
  // A stored size too large for int turns negative in the casts above and is refused here too.
  if (width <= 0 || width > 256 || height <= 0 || height > 256)
    throw std::runtime_error("icon image has an unusable size");

  // Zero stands for a full palette, 16 entries at 4 bits.
  uint32_t colours = in.U32(image + 32);
  if (colours == 0) colours = 1u << bits;
  const size_t palette = image + header_size;
  const size_t pixels = palette + colours * 4;
  // For 32 x 32 at 4 bits, the colour rows take 16 bytes each, so the mask starts 512 bytes after
  // the pixels.
  const size_t mask = pixels + RowBytes(width, bits) * height;
  in.Check(mask, RowBytes(width, 1) * height);

  RgbaImage out{width, height, std::vector<Rgba>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    // Bottom-up: the first stored row is the picture's last.
    const size_t row = pixels + RowBytes(width, bits) * (height - 1 - y);
    const size_t mask_row = mask + RowBytes(width, 1) * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const size_t bit = static_cast<size_t>(x) * bits;
      // The leftmost pixel sits in a byte's highest bits: at 4 bits, x = 2 reads byte 1 shifted by
      // 4, and x = 3 the same byte shifted by 0.
      const uint32_t index = (in.U8(row + bit / 8) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      if (index >= colours) throw std::runtime_error("icon pixel outside its palette");
      const bool transparent = (in.U8(mask_row + x / 8) >> (7 - x % 8)) & 1;
      const size_t entry = palette + index * 4;  // blue, green, red, reserved
      out.pixels[static_cast<size_t>(y) * width + x] = {
          static_cast<uint8_t>(in.U8(entry + 2)), static_cast<uint8_t>(in.U8(entry + 1)),
          static_cast<uint8_t>(in.U8(entry)), static_cast<uint8_t>(transparent ? 0 : 255)};
    }
  }
  return out;
}
