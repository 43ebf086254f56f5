// The GDI stand-in loads the art through Qt's image readers: they must take
// every file and see the same pixels as the layout tests do.
#include <gtest/gtest.h>
#include <QImage>

#include <string>

#include "tools/art/art_files.h"

namespace {

// Decodes the committed art with QImage and compares it, pixel by pixel, with what the project's
// own loaders make of the same files. Mismatches are counted and checked once per picture, so a
// badly decoded file gives one failure instead of thousands.
QImage LoadWithQt(const std::string& file) {
  return QImage(QString::fromStdString((kResourceDir / file).string()));
}

// qRgb sets alpha to 255, so equality with it also requires Qt's pixel to be opaque.
QRgb Rgb(Colour c) { return qRgb(c.red, c.green, c.blue); }

TEST(QtReaders, DecodeEveryBitmapToTheSamePixels) {
  for (const std::string& file : kArtFiles) {
    if (file == "thermeon.ico") continue;
    SCOPED_TRACE(file);
    const IndexedPicture ours = LoadCommittedBmp(file);
    const QImage qt = LoadWithQt(file);
    ASSERT_FALSE(qt.isNull());
    ASSERT_EQ(qt.width(), ours.width);
    ASSERT_EQ(qt.height(), ours.height);
    int wrong = 0;
    for (int y = 0; y < ours.height; ++y)
      for (int x = 0; x < ours.width; ++x) wrong += qt.pixel(x, y) != Rgb(ours.rgb(x, y));
    EXPECT_EQ(wrong, 0);
  }
}

TEST(QtReaders, DecodeTheIconWithItsTransparency) {
  const IconPicture ours = LoadCommittedIcon();
  ASSERT_EQ(ours.colours.width, 32);
  ASSERT_EQ(ours.colours.height, 32);
  const QImage qt = LoadWithQt("thermeon.ico").convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(qt.isNull());
  ASSERT_EQ(qt.width(), 32);
  ASSERT_EQ(qt.height(), 32);
  int wrong = 0, transparent = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const QRgb pixel = qt.pixel(x, y);
      if (ours.is_transparent(x, y)) {
        ++transparent;
        // Only alpha counts here, as the colour under a transparent pixel is never seen.
        wrong += qAlpha(pixel) != 0;
      } else {
        wrong += pixel != Rgb(ours.colours.rgb(x, y));
      }
    }
  EXPECT_EQ(wrong, 0);
  // Shows that the transparent branch really ran.
  EXPECT_GT(transparent, 0);
}

}  // namespace
