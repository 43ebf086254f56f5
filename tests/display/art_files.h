// The committed art, found through the resource script the way the
// resource compiler finds it, so a test compares what is shown with what
// the program was built from.
#pragma once

#include <QImage>
#include <QString>

namespace art {

// The BITMAP named `name` ("ControlPanel", or a number such as "115") in
// res/thermeon.rc, as 32-bit RGB. A null image when there is none.
QImage Bitmap(const QString& name);

// The glyph for a readout digit; anything outside 0..9 is the star.
QImage Glyph(int digit);

// True when `image` holds `part` at (x, y), pixel for pixel.
bool Contains(const QImage& image, const QImage& part, int x, int y);

}  // namespace art
