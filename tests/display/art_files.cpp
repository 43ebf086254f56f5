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
  const int index = (digit >= 0 && digit <= 9) ? digit : 10;
  return Bitmap(QString::number(kGlyphNumbers[index]));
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

}  // namespace art
