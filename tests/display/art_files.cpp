#include "display/art_files.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

namespace art {

namespace {

const char* const kResourceDir = THERMEON_SOURCE_DIR "/res/";

// Glyph resource numbers for the digits 0..9, then the star.
constexpr int kGlyphNumbers[11] = {115, 102, 104, 105, 106, 107, 108, 109, 111, 113, 117};

}  // namespace

QImage Bitmap(const QString& name) {
  QFile script(QString::fromLatin1(kResourceDir) + "thermeon.rc");
  if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  // name BITMAP [options] "file"
  const QRegularExpression line(QStringLiteral("^\\s*(\\S+)\\s+BITMAP\\b[^\"]*\"([^\"]+)\""),
                                QRegularExpression::CaseInsensitiveOption);
  QTextStream in(&script);
  while (!in.atEnd()) {
    const auto match = line.match(in.readLine());
    if (match.hasMatch() && match.captured(1) == name) {
      QImage image(QString::fromLatin1(kResourceDir) + match.captured(2));
      return image.convertToFormat(QImage::Format_RGB32);
    }
  }
  return {};
}

QImage Glyph(int digit) {
  static QImage loaded[11];  // read once: tests compare every cell often
  const int index = (digit >= 0 && digit <= 9) ? digit : 10;
  if (loaded[index].isNull()) loaded[index] = Bitmap(QString::number(kGlyphNumbers[index]));
  return loaded[index];
}

bool Contains(const QImage& image, const QImage& part, int x, int y) {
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
