/*
 * Loads the program's bitmaps from its resource script and compares an image of the window with
 * them. Lookups end in FromResource, which gives one 32-bit format, or a null image when the
 * bitmap is missing or unreadable. CellsShown tries the glyphs at each cell through Contains;
 * PixelsWrongOutsideCells compares the rest with the panel.
 */
#include "display/art_files.h"

#include "res/resource_ids.h"
#include "support/program_script.h"

namespace art {

namespace {

// Glyph resources for the digits 0..9, then the star.
constexpr int kGlyphNumbers[11] = {IDB_DIGIT0, IDB_DIGIT1, IDB_DIGIT2, IDB_DIGIT3,
                                   IDB_DIGIT4, IDB_DIGIT5, IDB_DIGIT6, IDB_DIGIT7,
                                   IDB_DIGIT8, IDB_DIGIT9, IDB_STAR};

QImage FromResource(const rc::Resource* bitmap) {
  if (bitmap == nullptr) return {};
  QImage image;
  image.loadFromData(bitmap->data.data(), static_cast<int>(bitmap->data.size()), "BMP");
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QImage Bitmap(const QString& name) {
  return FromResource(program_script::Find(win16::kTypeBitmap, name.toStdString()));
}

QImage Bitmap(int number) {
  return FromResource(program_script::Find(win16::kTypeBitmap, static_cast<uint16_t>(number)));
}

QImage Glyph(int digit) {
  static QImage loaded[11];  // read once: tests compare every cell often
  const int index = (digit >= 0 && digit <= 9) ? digit : 10;
  // A null entry means not loaded yet, so a glyph that fails to load is looked up again at the
  // next call.
  if (loaded[index].isNull()) loaded[index] = Bitmap(kGlyphNumbers[index]);
  return loaded[index];
}

bool Contains(const QImage& image, const QImage& part, int x, int y) {
  // A null part must not match: with no pixels to differ, a missing glyph would be found
  // everywhere.
  if (part.isNull() || x < 0 || y < 0 || x + part.width() > image.width() ||
      y + part.height() > image.height()) {
    return false;
  }
  for (int row = 0; row < part.height(); ++row) {
    for (int col = 0; col < part.width(); ++col) {
      if ((image.pixel(x + col, y + row) & 0xFFFFFFu) != (part.pixel(col, row) & 0xFFFFFFu)) {
        return false;
      }
    }
  }
  return true;
}

QImage PanelAsShown() { return Bitmap("ControlPanel").copy(0, 0, kClientWidth, kClientHeight); }

std::array<int, 3> CellsShown(const QImage& shown, QPoint origin) {
  std::array<int, 3> cells{};
  for (int counter = 0; counter < 3; ++counter) {
    cells[counter] = kNoGlyph;
    // Starts at -1, which Glyph turns into the star; a cell that matches nothing keeps kNoGlyph.
    for (int digit = kStar; digit <= 9; ++digit) {
      if (Contains(shown, Glyph(digit), origin.x() + kCellLeft[counter], origin.y() + kCellTop)) {
        cells[counter] = digit;
      }
    }
  }
  return cells;
}

int PixelsWrongOutsideCells(const QImage& shown, QPoint origin) {
  const QImage panel = PanelAsShown();
  // The cells touch (51 + 18 = 69, 69 + 18 = 87), so one rectangle 54 pixels wide covers all
  // three.
  const QRect cells(kCellLeft[0], kCellTop, kCellLeft[2] + kCellWidth - kCellLeft[0], kCellHeight);
  int wrong = 0;
  for (int y = 0; y < kClientHeight; ++y) {
    for (int x = 0; x < kClientWidth; ++x) {
      if (cells.contains(x, y)) continue;
      if ((shown.pixel(origin.x() + x, origin.y() + y) & 0xFFFFFFu) !=
          (panel.pixel(x, y) & 0xFFFFFFu)) {
        ++wrong;
      }
    }
  }
  return wrong;
}

}  // namespace art
