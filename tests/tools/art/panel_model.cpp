/*
 * Builds a table with one rule per panel pixel, holding the owning element and a bit mask of
 * allowed colours. The PanelModel constructor starts with face everywhere and paints the elements
 * over it through Set and Fill, with BevelRing drawing the bevels through a callback to Set. Each
 * write replaces the earlier rule, so the order of the steps decides who owns a pixel where shapes
 * overlap. After construction the table is only read, through at().
 */
#include "tools/art/panel_model.h"

#include "tools/art/art_files.h"

namespace {

// One ring of a bevel as the layout describes it: one colour on the top and
// left, the other on the bottom and right, white at the top-right and
// bottom-left corners; a checkered ring leaves the face's grey where x + y
// is odd.
template <typename SetPixel>
void BevelRing(SetPixel set, int left, int top, int right, int bottom, uint8_t top_left,
               uint8_t bottom_right, bool checkered) {
  auto paint = [&](int x, int y, uint8_t colour) {
    set(x, y, !checkered || (x + y) % 2 == 0 ? colour : uint8_t{kLightGrey});
  };
  for (int x = left; x <= right; ++x) {
    paint(x, top, top_left);
    paint(x, bottom, bottom_right);
  }
  for (int y = top; y <= bottom; ++y) {
    paint(left, y, top_left);
    paint(right, y, bottom_right);
  }
  // Comes last, because the column loop has just given both corners a side's colour. They go
  // through paint, so a checkered ring can still leave them grey.
  paint(right, top, kWhite);
  paint(left, bottom, kWhite);
}

}  // namespace

uint16_t FlameColours(int y) {
  if (y <= 116) return Only(kYellow);
  if (y <= 120) return Only(kYellow) | Only(kOlive);
  if (y <= 122) return Only(kOlive);
  if (y == 123) return Only(kRed);
  if (y == 124) return Only(kRed) | Only(kDarkRed);
  return Only(kDarkRed);
}

PanelModel::PanelModel()
    : rules_(static_cast<size_t>(kPanelWidth * kPanelHeight),
             {PanelElement::kFace, Only(kLightGrey)}) {
  Fill(0, 134, 191, 143, PanelElement::kBottomStrip, Only(kWhite));

  // Each ring lies one pixel further in: ring 2 runs from (2, 2) to (189, 131) and is the first
  // checkered one.
  for (int ring = 0; ring < 4; ++ring)
    BevelRing([this](int x, int y, uint8_t c) { Set(x, y, PanelElement::kRaisedBevel, Only(c)); },
              ring, ring, 191 - ring, 133 - ring, kWhite, kDarkGrey, ring >= 2);

  auto outline = [this](Box b, uint8_t colour) {
    Fill(b.left, b.top, b.right, b.top, PanelElement::kGroupFrame, Only(colour));
    Fill(b.left, b.bottom, b.right, b.bottom, PanelElement::kGroupFrame, Only(colour));
    Fill(b.left, b.top, b.left, b.bottom, PanelElement::kGroupFrame, Only(colour));
    Fill(b.right, b.top, b.right, b.bottom, PanelElement::kGroupFrame, Only(colour));
  };
  outline({32, 22, 160, 98}, kDarkGrey);
  // Drawn second so that white wins where the two outlines cross, at (159, 22) and (32, 97).
  outline({31, 21, 159, 97}, kWhite);

  Fill(33, 22, 158, 42, PanelElement::kTitlePlate, Only(kBlue));
  Fill(31, 43, 159, 43, PanelElement::kSeparator, Only(kWhite));
  Fill(32, 44, 158, 44, PanelElement::kSeparator, Only(kDarkGrey));
  // Follows the plate, whose fill would otherwise narrow this box to blue alone.
  Fill(kTitleSpan.left, kTitleSpan.top, kTitleSpan.right, kTitleSpan.bottom, PanelElement::kTitle,
       Only(kBlue) | Only(kYellow));

  for (int ring = 0; ring < 2; ++ring)
    BevelRing([this](int x, int y, uint8_t c) { Set(x, y, PanelElement::kWellBevel, Only(c)); },
              40 + ring, 51 + ring, 114 - ring, 90 - ring, kDarkGrey, kWhite, false);
  Fill(kWellInside.left, kWellInside.top, kWellInside.right, kWellInside.bottom,
       PanelElement::kWell, Only(kBlack));

  for (int left : kCellLefts) {
    Fill(left, kCellTop, left + kGlyphWidth - 1, kCellTop + kGlyphHeight - 1,
         PanelElement::kDimCell, Only(kBlack));
    for (int row = 0; row < 7; ++row)
      for (int column = 0; column < 5; ++column) {
        // For the cell at 51, column 4 and row 6 give (65, 79); only that pixel and (66, 80) of
        // the 2 x 2 dot are dark cyan.
        const int x = left + 2 + 3 * column, y = kCellTop + 2 + 3 * row;
        Set(x, y, PanelElement::kDimCell, Only(kDarkCyan));
        Set(x + 1, y + 1, PanelElement::kDimCell, Only(kDarkCyan));
      }
  }

  for (Box b : {kDegreeBox, kFBox})
    Fill(b.left, b.top, b.right, b.bottom, PanelElement::kLegend, Only(kLightGrey) | Only(kBlack));
  // Filled row by row, since the ink allowed changes with y: row 118 takes light grey, yellow and
  // olive.
  for (int y = kLogoBox.top; y <= kLogoBox.bottom; ++y)
    Fill(kLogoBox.left, y, kLogoBox.right, y, PanelElement::kLogo,
         Only(kLightGrey) | FlameColours(y));
}

void PanelModel::Set(int x, int y, PanelElement element, uint16_t allowed) {
  rules_[static_cast<size_t>(y * kPanelWidth + x)] = {element, allowed};
}

void PanelModel::Fill(int left, int top, int right, int bottom, PanelElement element,
                      uint16_t allowed) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) Set(x, y, element, allowed);
}
