/*
 * Turns the raw bytes of a .bmp or .ico file into palette indices ordered from the top-left.
 * ParseBmp and ParseIco each check the container in front of the bitmap, then pass the common
 * part, header, palette and 4-bit pixels, to ParseDib. ParseDib reports where the pixels end;
 * ParseBmp compares that with the end of the file, and ParseIco takes it as the start of the
 * transparency mask. U16 and U32 index the vector unchecked, so a size test has to come before the
 * reads it covers.
 */
#include "tools/art/dib_reader.h"

#include <fstream>
#include <iterator>

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPaletteBytes = 16 * 4;

// Little-endian: the bytes 0x28 0x00 give 0x0028, which is 40.
uint32_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at] | b[at + 1] << 8);
}
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

uint32_t RowBytes(int width, int bits) {
  // Rows are padded to whole 32-bit words: 18 pixels of 4 bits are 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes.
  return static_cast<uint32_t>((width * bits + 31) / 32 * 4);
}

bool Fail(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

// The BITMAPINFOHEADER at `at`, its palette and the 4-bit pixels after it.
// An icon's header counts its mask in the height: height_factor 2.
bool ParseDib(const std::vector<uint8_t>& b, size_t at, int height_factor, IndexedPicture* out,
              size_t* pixels_end, std::string* error) {
  if (b.size() < at + kInfoHeaderSize + kPaletteBytes) return Fail(error, "truncated header");
  if (U32(b, at) != kInfoHeaderSize) return Fail(error, "not a BITMAPINFOHEADER");
  const int32_t width = static_cast<int32_t>(U32(b, at + 4));
  const int32_t stored_height = static_cast<int32_t>(U32(b, at + 8));
  if (width <= 0 || width > 4096) return Fail(error, "bad width");
  if (stored_height <= 0 || stored_height % height_factor != 0 || stored_height > 8192)
    return Fail(error, "height not positive (a bottom-up DIB) or not as expected");
  if (U16(b, at + 12) != 1) return Fail(error, "planes not 1");
  if (U16(b, at + 14) != 4) return Fail(error, "not 4 bits per pixel");
  if (U32(b, at + 16) != 0) return Fail(error, "not BI_RGB");
  const uint32_t colours_used = U32(b, at + 32);
  if (colours_used != 0 && colours_used != 16) return Fail(error, "palette not 16 colours");

  out->width = width;
  out->height = stored_height / height_factor;
  const size_t palette_at = at + kInfoHeaderSize;
  for (size_t i = 0; i < 16; ++i) {
    const size_t p = palette_at + 4 * i;
    // Entries are stored blue, green, red, reserved, so the bytes are swapped into Colour's
    // red-first order.
    out->palette[i] = {b[p + 2], b[p + 1], b[p]};
    if (b[p + 3] != 0) return Fail(error, "palette entry's reserved byte not 0");
  }

  const size_t pixels_at = palette_at + kPaletteBytes;
  const uint32_t row_bytes = RowBytes(width, 4);
  // The mask counts toward the size field only: a 32 x 32 icon needs 16 * 32 + 4 * 32 = 640 bytes
  // there, while end below stops after the first 512.
  const uint32_t mask_bytes =
      height_factor == 2 ? RowBytes(width, 1) * static_cast<uint32_t>(out->height) : 0;
  const uint32_t image_bytes = row_bytes * static_cast<uint32_t>(out->height) + mask_bytes;
  if (U32(b, at + 20) != 0 && U32(b, at + 20) != image_bytes)
    return Fail(error, "image size field wrong");
  const size_t end = pixels_at + static_cast<size_t>(row_bytes) * static_cast<size_t>(out->height);
  if (b.size() < end) return Fail(error, "truncated pixels");
  out->indices.assign(static_cast<size_t>(width * out->height), 0);
  for (int y = 0; y < out->height; ++y) {
    // The bottom row is stored first, so y = 0 reads the last stored row.
    const size_t row = pixels_at + static_cast<size_t>(out->height - 1 - y) * row_bytes;
    for (int x = 0; x < width; ++x) {
      // Two pixels share a byte, the left one in the high half: 0x1C gives 1 at an even x and 12
      // at the odd x after it.
      const uint8_t byte = b[row + static_cast<size_t>(x / 2)];
      out->indices[static_cast<size_t>(y * width + x)] =
          static_cast<uint8_t>(x % 2 == 0 ? byte >> 4 : byte & 0x0F);
    }
  }
  *pixels_end = end;
  return true;
}

}  // namespace

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  // A file that can't be opened yields an empty vector, which both parsers reject by their first
  // size test.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<IndexedPicture> ParseBmp(const std::vector<uint8_t>& b, std::string* error) {
  auto fail = [error](const char* why) {
    *error = why;
    return std::nullopt;
  };
  if (b.size() < 14 || b[0] != 'B' || b[1] != 'M') return fail("no BM signature");
  if (U32(b, 2) != b.size()) return fail("file size field wrong");
  if (U32(b, 6) != 0) return fail("reserved fields not 0");
  // 14 + 40 + 64 = 118, the offset at which ParseDib takes the pixels to start.
  if (U32(b, 10) != 14 + kInfoHeaderSize + kPaletteBytes)
    return fail("pixels not right after the palette");
  IndexedPicture picture;
  size_t end = 0;
  if (!ParseDib(b, 14, 1, &picture, &end, error)) return std::nullopt;
  if (end != b.size()) return fail("bytes after the pixels");
  return picture;
}

std::optional<IconPicture> ParseIco(const std::vector<uint8_t>& b, std::string* error) {
  auto fail = [error](const char* why) {
    *error = why;
    return std::nullopt;
  };
  constexpr size_t kDirBytes = 6 + 16;
  if (b.size() < kDirBytes || U16(b, 0) != 0 || U16(b, 2) != 1)
    return fail("not an icon directory");
  if (U16(b, 4) != 1) return fail("not exactly one image");
  // The entry has one byte for each side, so 256 is stored as 0.
  const int entry_width = b[6] == 0 ? 256 : b[6];
  const int entry_height = b[7] == 0 ? 256 : b[7];
  if (b[8] != 16 || b[9] != 0 || U16(b, 10) != 1 || U16(b, 12) != 4)
    return fail("directory entry not a 16-colour image");
  const uint32_t resource_bytes = U32(b, 14);
  const uint32_t offset = U32(b, 18);
  if (offset != kDirBytes || offset + resource_bytes != b.size())
    return fail("directory entry's size or offset wrong");

  IconPicture icon;
  size_t mask_at = 0;
  if (!ParseDib(b, offset, 2, &icon.colours, &mask_at, error)) return std::nullopt;
  const int width = icon.colours.width, height = icon.colours.height;
  if (width != entry_width || height != entry_height)
    return fail("directory entry's size differs from the image's");
  const uint32_t mask_row = RowBytes(width, 1);
  // The mask must fill the rest of the file exactly, which also keeps the loop's reads inside b.
  if (mask_at + static_cast<size_t>(mask_row) * static_cast<size_t>(height) != b.size())
    return fail("mask missing or bytes after it");
  icon.transparent.assign(static_cast<size_t>(width * height), false);
  // Mask rows run bottom-up too, with the leftmost pixel in the high bit: x = 10 is in byte 1,
  // shifted right by 7 - 2 = 5. A set bit means transparent.
  for (int y = 0; y < height; ++y) {
    const size_t row = mask_at + static_cast<size_t>(height - 1 - y) * mask_row;
    for (int x = 0; x < width; ++x)
      icon.transparent[static_cast<size_t>(y * width + x)] =
          (b[row + static_cast<size_t>(x / 8)] >> (7 - x % 8) & 1) != 0;
  }
  return icon;
}
