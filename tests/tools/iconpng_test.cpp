// The icon theme's PNG maker: what it writes decodes, with Qt's own PNG
// reader, to exactly the pixels it was given; an icon file it cannot read
// is refused with a reason, never read past its end.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "ico_reader.h"
#include "png_writer.h"

namespace {

std::vector<uint8_t> CommittedIcon() {
  std::ifstream in(THERMEON_SOURCE_DIR "/res/thermeon.ico", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Large enough that the picture needs more than one stored deflate block.
TEST(IconPngTest, WritesPixelsAndTransparencyAsGiven) {
  RgbaImage image{150, 130, {}};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      image.pixels.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                              static_cast<uint8_t>(x ^ y),
                              static_cast<uint8_t>((x + y) % 3 ? 255 : 0)});
  const std::vector<uint8_t> png = EncodePng(image);
  ASSERT_GT(png.size(), 65535u);
  const QImage decoded = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG")
                             .convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(decoded.size(), QSize(image.width, image.height));
  int mismatches = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const Rgba& p = image.pixels[static_cast<size_t>(y) * image.width + x];
      if (decoded.pixel(x, y) != qRgba(p.r, p.g, p.b, p.a)) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
}

TEST(IconPngTest, ReadsTheProgramsIconWithItsTransparentCorners) {
  const RgbaImage icon = ReadIco(CommittedIcon());
  ASSERT_EQ(icon.width, 32);
  ASSERT_EQ(icon.height, 32);
  EXPECT_EQ(icon.pixels.front().a, 0);  // the bell does not fill the corners
  int opaque = 0;
  for (const Rgba& p : icon.pixels) opaque += p.a == 255;
  EXPECT_GT(opaque, 32 * 32 / 4);
}

TEST(IconPngTest, RefusesIconFilesItCannotRead) {
  const std::vector<uint8_t> good = CommittedIcon();
  ASSERT_GT(good.size(), 100u);
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes.at(at) = value;
    return bytes;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"cut inside the directory", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
      {"cut inside the mask", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"a cursor, not an icon", with(2, 2)},
      {"image offset past the end", with(6 + 12 + 3, 0x7F)},
      {"compressed image", with(22 + 16, 1)},
      {"24 bits per pixel", with(22 + 14, 24)},
      {"zero width", with(22 + 4, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(ReadIco(c.bytes), std::runtime_error);
  }
}

}  // namespace
