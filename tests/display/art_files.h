// The committed art, found through the resource script by the resource
// compiler's own reader, so a test compares what is shown with what the
// program was built from.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <array>

namespace art {

// Where the art appears: the main window's client area, and the readout's
// three cells in it, as the panel's layout places them.
inline constexpr int kClientWidth = 192;
inline constexpr int kClientHeight = 134;
inline constexpr int kCellLeft[3] = {51, 69, 87};
inline constexpr int kCellTop = 59;
inline constexpr int kCellWidth = 18;
inline constexpr int kCellHeight = 25;

// What CellsShown reports for a cell showing the star, or no glyph at all.
inline constexpr int kStar = -1;
inline constexpr int kNoGlyph = -2;

// The BITMAP named `name` ("ControlPanel") or numbered `number`
// (IDB_DIGIT0) in res/thermeon.rc, as 32-bit RGB. A null image when there
// is none.
QImage Bitmap(const QString& name);
QImage Bitmap(int number);

// The glyph for a readout digit; anything outside 0..9 is the star.
QImage Glyph(int digit);

// True when `image` holds `part` at (x, y), pixel for pixel.
bool Contains(const QImage& image, const QImage& part, int x, int y);

// The client area as the panel alone shows it: face and bevel, down to
// where the client area ends.
QImage PanelAsShown();

// The glyph each cell of a client area at `origin` in `shown` holds: 0..9,
// kStar or kNoGlyph.
std::array<int, 3> CellsShown(const QImage& shown, QPoint origin = {});

// How many pixels of a client area at `origin` in `shown`, outside the
// three cells, differ from the panel.
int PixelsWrongOutsideCells(const QImage& shown, QPoint origin = {});

}  // namespace art
