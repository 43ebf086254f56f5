// Implements the dialog units of dialog_units.h.
#include "win16/user/dialog/dialog_units.h"

#include <strings.h>
#include <QFontMetrics>
#include <QStringList>

namespace win16 {

namespace {

// The original platform's "small fonts" resolution, which its VGA metrics
// (and so every size the stand-in fixes) assume.
constexpr int kDotsPerInch = 96;
constexpr int kPointsPerInch = 72;
constexpr int kSystemFontPoints = 10;

// Fonts of the original platform that are only names for its dialog face.
bool IsDialogFaceName(const char* name) {
  static constexpr const char* kNames[] = {"MS Sans Serif", "MS Shell Dlg", "Helv", "System"};
  for (const char* known : kNames) {
    if (strcasecmp(name, known) == 0) return true;
  }
  return false;
}

// a * b / c rounded to the nearest, halves away from zero.
int MulDiv(int a, int b, int c) {
  const long long product = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

QFont DialogFont(const DialogTemplate& dialog) {
  const bool named = (dialog.style & DS_SETFONT) != 0 && dialog.font_name != nullptr;
  QFont font;
  if (named && !IsDialogFaceName(dialog.font_name)) {
    font.setFamilies(QStringList()
                     << QString::fromUtf8(dialog.font_name) << QStringLiteral("sans-serif"));
  } else {
    font.setFamily(QStringLiteral("sans-serif"));
  }
  font.setStyleHint(QFont::SansSerif);
  const int points = named ? dialog.font_size : kSystemFontPoints;
  font.setPixelSize(MulDiv(points > 0 ? points : kSystemFontPoints, kDotsPerInch, kPointsPerInch));
  if (!named) font.setBold(true);
  if (named && dialog.font_weight != 0)
    font.setWeight(static_cast<QFont::Weight>(dialog.font_weight));
  if (named && dialog.font_italic) font.setItalic(true);
  return font;
}

BaseUnits BaseUnitsOf(const QFont& font) {
  // The average over the alphabet in both cases, rounded to a whole pixel,
  // is the width a line of ordinary text gives per character.
  static const QString kAlphabet =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(kAlphabet);
  const int count = static_cast<int>(kAlphabet.size());
  return {(width + count / 2) / count, metrics.height()};
}

int HorizontalPixels(int units, BaseUnits base) { return MulDiv(units, base.x, 4); }

int VerticalPixels(int units, BaseUnits base) { return MulDiv(units, base.y, 8); }

QRect PixelRect(int x, int y, int cx, int cy, BaseUnits base) {
  return QRect(HorizontalPixels(x, base), VerticalPixels(y, base), HorizontalPixels(cx, base),
               VerticalPixels(cy, base));
}

}  // namespace win16
