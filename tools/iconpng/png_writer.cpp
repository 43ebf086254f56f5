/*
 * Encodes an RGBA picture as a PNG in memory and enlarges pictures by repeating pixels. EncodePng
 * lays out the rows, has StoredZlib wrap them as a zlib stream, and passes the header, data and
 * end chunks in that order to PutChunk, which adds each one's length and checksum. Both public
 * functions expect width x height entries in the pixels.
 */
#include "png_writer.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The table is built once, on the first call. Passing an earlier result as crc continues it over
// more data, since the inversion on entry undoes the one on exit.
uint32_t Crc32(const uint8_t* data, size_t length, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < length; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half of the result.
uint32_t Adler32(const std::vector<uint8_t>& data) {
  uint32_t a = 1, b = 0;
  for (uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The type must be four characters long. The checksum covers type and data but not the length,
// hence start is taken after the length is written.
void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
  PutU32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks (at most 65535 bytes each).
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out{0x78, 0x01};
  size_t at = 0;
  // The body runs at least once, so empty input still yields the final block a stream must have.
  // An input of 70000 bytes gives blocks of 65535 and 4465, and only the second is marked last.
  do {
    const size_t length = std::min<size_t>(raw.size() - at, 65535);
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<uint8_t>(length));
    out.push_back(static_cast<uint8_t>(length >> 8));
    // Deflate stores the length again with its bits inverted, low byte first: 5 is written as 05
    // 00 FA FF.
    out.push_back(static_cast<uint8_t>(~length));
    out.push_back(static_cast<uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  // The checksum is taken over the unwrapped bytes and, unlike the block lengths, stored high byte
  // first.
  PutU32(out, Adler32(raw));
  return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const RgbaImage& image) {
  std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(image.width));
  PutU32(header, static_cast<uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter, no interlace
  PutChunk(out, "IHDR", header);

  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(image.width * 4 + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter on this row
    for (int x = 0; x < image.width; ++x) {
      const Rgba& p = image.pixels[static_cast<size_t>(y) * image.width + x];
      raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
    }
  }
  PutChunk(out, "IDAT", StoredZlib(raw));
  PutChunk(out, "IEND", {});
  return out;
}

// factor must be positive. Integer division picks the source pixel: with a factor of 2, output
// columns 0 and 1 both read source column 0.
RgbaImage EnlargeNearest(const RgbaImage& image, int factor) {
  RgbaImage out{image.width * factor, image.height * factor, {}};
  out.pixels.reserve(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.pixels.push_back(
          image.pixels[static_cast<size_t>(y / factor) * image.width + x / factor]);
  return out;
}
