// Hand-drawn bitmap letters and the setting of a line of them. Letters are
// drawn pixel by pixel, never rasterised from an outline, so the art comes
// out the same on every machine and has no anti-aliased edges.
#pragma once

#include <string_view>
#include <vector>

#include "indexed_image.h"

struct PixelGlyph {
  char character;
  int top;                             // first row's distance below the line's top
  std::vector<std::string_view> rows;  // '#' is ink, anything else is not
};

struct PixelFont {
  int height;      // rows from the line's top to the lowest descender
  int letter_gap;  // blank columns between two letters
  int word_gap;    // blank columns in place of a space
  std::vector<PixelGlyph> glyphs;
};

// The glyph's width, once its rows are checked to be equally long.
int GlyphWidth(const PixelGlyph& glyph);

// The glyph's rows as an ink mask (1 ink, 0 none), without its offset.
IndexedImage GlyphInk(const PixelGlyph& glyph);

// A line of text as an ink mask (1 ink, 0 none), font.height rows high and
// exactly as wide as its letters and gaps.
IndexedImage SetLine(const PixelFont& font, std::string_view text);

// Slants a mask to the right: the bottom row stays, and every rows_per_step
// rows further up move one more pixel right. The mask widens to fit.
IndexedImage Slant(const IndexedImage& mask, int rows_per_step);

// The smallest part of the mask that holds all its ink.
IndexedImage CropToInk(const IndexedImage& mask);

// Paints the mask's ink on the picture with its top-left corner at
// (left, top), taking each pixel's colour from colour_at(x, y) in picture
// coordinates.
template <typename ColourAt>
void PaintInk(IndexedImage& picture, const IndexedImage& mask, int left, int top,
              ColourAt colour_at) {
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x)
      if (mask.at(x, y)) picture.Set(left + x, top + y, colour_at(left + x, top + y));
}
