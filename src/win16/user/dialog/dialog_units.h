// Dialog units: a template's coordinates scaled by its font, so a dialog
// keeps its proportions whatever the font measures. Internal to USER.
#pragma once

#include <QFont>
#include <QRect>

#include "win16/kernel/resource_templates.h"
#include "win16/user/user.h"

namespace win16 {

// The font's average character width and its height, in logical pixels:
// a horizontal dialog unit is a quarter of the first, a vertical one an
// eighth of the second.
struct BaseUnits {
  int x = 0;
  int y = 0;
};

// The template's font: "MS Sans Serif" and its kin become the desktop's
// sans-serif, at the template's size on the platform's 96 dots per inch;
// without a font, the system font (the sans-serif, bold, 10 points).
QFont DialogFont(const DialogTemplate& dialog);

BaseUnits BaseUnitsOf(const QFont& font);

// Dialog units to logical pixels, rounded to the nearest.
int HorizontalPixels(int units, BaseUnits base);
int VerticalPixels(int units, BaseUnits base);
QRect PixelRect(int x, int y, int cx, int cy, BaseUnits base);

}  // namespace win16
