// The panel's three lettering styles, drawn by hand for their boxes.
#pragma once

#include "pixel_font.h"

// Bold sans-serif for "CPU Temperature": capitals 10 rows high from the
// line's top, lower case 7 rows on the same baseline, descenders 3 rows
// below it.
const PixelFont& TitleFont();

// Upright serif letters of the "Thermeon!" logo, 12 rows from the top of the
// capitals to the baseline; the panel slants them.
const PixelFont& LogoFont();

// The legend's roman degree ring (8 x 8) and capitals F and C (14 x 19).
const PixelGlyph& LegendDegree();
const PixelGlyph& LegendF();
const PixelGlyph& LegendC();
