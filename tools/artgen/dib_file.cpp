/*
 * Builds a .bmp or a one-image .ico in memory as a byte vector. Both encoders work out sizes and
 * offsets first, because the headers come before the data they describe, then append header,
 * palette and pixel rows in file order. The .ico adds a one-bit mask after the colours. Headers go
 * through a ByteWriter while rows are appended to the same vector directly, so the order of the
 * calls is the layout of the file.
 */
#include "dib_file.h"

#include <stdexcept>

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPaletteSize = 16 * 4;
constexpr uint32_t kIconDirSize = 6 + 16;

// Appends integers low byte first, whatever the host's byte order. It holds only a reference, so
// the vector must outlive it.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
  void U8(uint32_t v) { out_.push_back(static_cast<uint8_t>(v)); }
  void U16(uint32_t v) {
    U8(v & 0xFF);
    U8(v >> 8 & 0xFF);
  }
  void U32(uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }

 private:
  std::vector<uint8_t>& out_;
};

// Rows of a DIB are padded to whole 32-bit words.
uint32_t RowBytes(int width, int bits_per_pixel) {
  // Adding 31 before the division rounds up: 18 pixels at 4 bits are 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes.
  return static_cast<uint32_t>((width * bits_per_pixel + 31) / 32 * 4);
}

uint32_t PixelBytes(const IndexedImage& image) {
  return RowBytes(image.width(), 4) * static_cast<uint32_t>(image.height());
}

uint32_t MaskBytes(const IndexedImage& image) {
  return RowBytes(image.width(), 1) * static_cast<uint32_t>(image.height());
}

void WriteInfoHeader(ByteWriter& w, const IndexedImage& image, int stored_height,
                     uint32_t image_bytes) {
  w.U32(kInfoHeaderSize);
  w.U32(static_cast<uint32_t>(image.width()));
  // A positive height tells readers that the bottom row comes first, as the row loops write it.
  w.U32(static_cast<uint32_t>(stored_height));
  w.U16(1);  // planes
  w.U16(4);  // bits per pixel
  w.U32(0);  // BI_RGB
  w.U32(image_bytes);
  w.U32(0);  // no preferred resolution
  w.U32(0);
  w.U32(16);  // colours used
  w.U32(0);   // all of them important
}

void WritePalette(ByteWriter& w, const Palette& palette) {
  for (const Rgb& c : palette) {
    // Palette entries are stored blue first, with a fourth byte that stays zero.
    w.U8(c.blue);
    w.U8(c.green);
    w.U8(c.red);
    w.U8(0);
  }
}

// Bottom row first, two pixels a byte, the left one in the high nibble.
void WritePixels(std::vector<uint8_t>& out, const IndexedImage& image) {
  const uint32_t row_bytes = RowBytes(image.width(), 4);
  for (int y = image.height() - 1; y >= 0; --y) {
    std::vector<uint8_t> row(row_bytes, 0);
    for (int x = 0; x < image.width(); ++x) {
      uint8_t index = image.at(x, y);
      // A larger index would spill into the neighbouring pixel's nibble or lose its high bits.
      if (index > 15) throw std::invalid_argument("colour index beyond the palette");
      row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

// One bit a pixel, set where the screen shows through; bottom row first.
void WriteMask(std::vector<uint8_t>& out, const IndexedImage& image,
               const std::vector<bool>& transparent) {
  const uint32_t row_bytes = RowBytes(image.width(), 1);
  for (int y = image.height() - 1; y >= 0; --y) {
    std::vector<uint8_t> row(row_bytes, 0);
    // The leftmost pixel takes the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
    for (int x = 0; x < image.width(); ++x)
      if (transparent[static_cast<size_t>(y * image.width() + x)])
        row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const IndexedImage& image, const Palette& palette) {
  // 14 + 40 + 64 = 118, where the pixels start.
  const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U8('B');
  w.U8('M');
  w.U32(offset + PixelBytes(image));
  w.U32(0);  // reserved
  w.U32(offset);
  WriteInfoHeader(w, image, image.height(), PixelBytes(image));
  WritePalette(w, palette);
  WritePixels(out, image);
  return out;
}

std::vector<uint8_t> EncodeIco(const IndexedImage& image, const std::vector<bool>& transparent,
                               const Palette& palette) {
  // The directory entry has one byte each for width and height, and the flags are indexed by pixel
  // below, so both are checked before anything is written.
  if (image.width() > 255 || image.height() > 255 ||
      transparent.size() != static_cast<size_t>(image.width() * image.height()))
    throw std::invalid_argument("icon image and mask do not match");
  IndexedImage colours = image;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (transparent[static_cast<size_t>(y * image.width() + x)]) colours.Set(x, y, 0);

  // For 32 x 32 this is 16 * 32 + 4 * 32 = 640 bytes.
  const uint32_t image_bytes = PixelBytes(image) + MaskBytes(image);
  const uint32_t resource_bytes = kInfoHeaderSize + kPaletteSize + image_bytes;
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U16(0);  // reserved
  w.U16(1);  // an icon, not a cursor
  w.U16(1);  // one image
  w.U8(static_cast<uint32_t>(image.width()));
  w.U8(static_cast<uint32_t>(image.height()));
  w.U8(16);  // colours
  w.U8(0);   // reserved
  w.U16(1);  // planes
  w.U16(4);  // bits per pixel
  w.U32(resource_bytes);
  w.U32(kIconDirSize);
  // The stored height counts the colour image and the mask stacked.
  WriteInfoHeader(w, image, image.height() * 2, image_bytes);
  WritePalette(w, palette);
  WritePixels(out, colours);
  WriteMask(out, image, transparent);
  return out;
}
