#include "panel.h"

#include <stdexcept>
#include <string>

#include "fonts.h"
#include "glyphs.h"
#include "palette.h"

namespace {

// The bevelled face; the rows below it are a white strip that the window's
// client area leaves out.
constexpr int kFaceBottom = 133;
constexpr int kBevelRings = 4;
constexpr int kSolidBevelRings = 2;

// Title plate inside the group frame, and the title's place on it.
constexpr int kPlateLeft = 33, kPlateTop = 22, kPlateRight = 158, kPlateBottom = 42;
constexpr int kTitleLeft = 35, kTitleTop = 28, kTitleRight = 156;

// The display well's outer edge and the readout cells in it.
constexpr int kWellLeft = 40, kWellTop = 51, kWellRight = 114, kWellBottom = 90;
constexpr int kCellLefts[] = {51, 69, 87};
constexpr int kCellTop = 59;

// The "°F" legend's two boxes, by their top-left corners.
constexpr int kDegreeLeft = 123, kDegreeTop = 62;
constexpr int kFLeft = 133, kFTop = 62;

// The logo's box and how steeply its letters lean.
constexpr int kLogoLeft = 90, kLogoTop = 114, kLogoRight = 179, kLogoBottom = 125;
constexpr int kLogoRowsPerSlantStep = 3;

// One ring of a bevel: one colour on the top and left, another on the bottom
// and right, and white at the top-right and bottom-left corners where the two
// meet. Only pixels that pass keep() are painted.
template <typename Keep>
void BevelRing(IndexedImage& panel, int left, int top, int right, int bottom, uint8_t top_left,
               uint8_t bottom_right, Keep keep) {
  auto paint = [&](int x, int y, uint8_t colour) {
    if (keep(x, y)) panel.Set(x, y, colour);
  };
  for (int x = left; x <= right; ++x) {
    paint(x, top, top_left);
    paint(x, bottom, bottom_right);
  }
  for (int y = top; y <= bottom; ++y) {
    paint(left, y, top_left);
    paint(right, y, bottom_right);
  }
  paint(right, top, kWhite);
  paint(left, bottom, kWhite);
}

void DrawRaisedBevel(IndexedImage& panel) {
  for (int ring = 0; ring < kBevelRings; ++ring) {
    const bool solid = ring < kSolidBevelRings;
    BevelRing(panel, ring, ring, kPanelWidth - 1 - ring, kFaceBottom - ring, kWhite, kDarkGrey,
              [solid](int x, int y) { return solid || (x + y) % 2 == 0; });
  }
}

void DrawGroupFrame(IndexedImage& panel) {
  panel.Outline(32, 22, 160, 98, kDarkGrey);
  panel.Outline(31, 21, 159, 97, kWhite);
}

void DrawTitlePlate(IndexedImage& panel) {
  panel.FillRect(kPlateLeft, kPlateTop, kPlateRight, kPlateBottom, kBlue);
  panel.FillRect(31, 43, 159, 43, kWhite);
  panel.FillRect(32, 44, 158, 44, kDarkGrey);
}

void DrawTitle(IndexedImage& panel) {
  const IndexedImage title = SetLine(TitleFont(), "CPU Temperature");
  if (title.width() != kTitleRight - kTitleLeft + 1)
    throw std::logic_error("the title is " + std::to_string(title.width()) +
                           " wide, not the width of its span on the plate");
  PaintInk(panel, title, kTitleLeft, kTitleTop, [](int, int) { return kYellow; });
}

// The well is sunk, so its bevel is dark on the top and left.
void DrawWell(IndexedImage& panel) {
  for (int ring = 0; ring < 2; ++ring)
    BevelRing(panel, kWellLeft + ring, kWellTop + ring, kWellRight - ring, kWellBottom - ring,
              kDarkGrey, kWhite, [](int, int) { return true; });
  panel.FillRect(kWellLeft + 2, kWellTop + 2, kWellRight - 2, kWellBottom - 2, kBlack);
}

void DrawDimCells(IndexedImage& panel) {
  const IndexedImage cell = DrawDimCell();
  for (int left : kCellLefts) panel.Paste(cell, left, kCellTop);
}

// The letter stands in the F's box whichever it is.
void DrawLegend(IndexedImage& panel, LegendUnit unit) {
  auto black = [](int, int) { return kBlack; };
  PaintInk(panel, GlyphInk(LegendDegree()), kDegreeLeft, kDegreeTop, black);
  const PixelGlyph& letter = unit == LegendUnit::kCelsius ? LegendC() : LegendF();
  PaintInk(panel, GlyphInk(letter), kFLeft, kFTop, black);
}

// The logo burns like a flame, by rows: yellow in 114-120 with olive
// dithered in from 117 (a quarter, then half of the pixels), olive in
// 121-122, red in 123, red and dark red alternating in 124, dark red in 125.
uint8_t FlameColour(int x, int y) {
  switch (y - kLogoTop) {
    case 0:
    case 1:
    case 2:
      return kYellow;
    case 3:
    case 4:
      return (x + 2 * (y % 2)) % 4 == 0 ? kOlive : kYellow;
    case 5:
    case 6:
      return (x + y) % 2 == 0 ? kOlive : kYellow;
    case 7:
    case 8:
      return kOlive;
    case 9:
      return kRed;
    case 10:
      return (x + y) % 2 == 0 ? kRed : kDarkRed;
    default:
      return kDarkRed;
  }
}

void DrawLogo(IndexedImage& panel) {
  const IndexedImage logo =
      CropToInk(Slant(SetLine(LogoFont(), "Thermeon!"), kLogoRowsPerSlantStep));
  if (logo.width() != kLogoRight - kLogoLeft + 1 || logo.height() != kLogoBottom - kLogoTop + 1)
    throw std::logic_error("the logo is " + std::to_string(logo.width()) + " x " +
                           std::to_string(logo.height()) + ", not the size of its box");
  PaintInk(panel, logo, kLogoLeft, kLogoTop, FlameColour);
}

}  // namespace

IndexedImage DrawPanel(LegendUnit unit) {
  IndexedImage panel(kPanelWidth, kPanelHeight, kLightGrey);
  panel.FillRect(0, kFaceBottom + 1, kPanelWidth - 1, kPanelHeight - 1, kWhite);
  DrawRaisedBevel(panel);
  DrawGroupFrame(panel);
  DrawTitlePlate(panel);
  DrawTitle(panel);
  DrawWell(panel);
  DrawDimCells(panel);
  DrawLegend(panel, unit);
  DrawLogo(panel);
  return panel;
}
