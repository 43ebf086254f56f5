/*
 * Turns letters drawn as rows of characters into 0/1 ink masks and reshapes those masks. SetLine
 * finds and places a text's glyphs, Slant leans a mask, and CropToInk trims its blank margins;
 * each returns a new image and leaves its input as it was. A character the font lacks, or a glyph
 * with ragged rows, throws std::invalid_argument.
 */
#include "pixel_font.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

const PixelGlyph& FindGlyph(const PixelFont& font, char character) {
  for (const PixelGlyph& glyph : font.glyphs)
    if (glyph.character == character) return glyph;
  throw std::invalid_argument(std::string("no letter '") + character + "' in the font");
}

}  // namespace

int GlyphWidth(const PixelGlyph& glyph) {
  const size_t width = glyph.rows.empty() ? 0 : glyph.rows.front().size();
  for (std::string_view row : glyph.rows)
    if (row.size() != width) throw std::invalid_argument("glyph rows differ in length");
  return static_cast<int>(width);
}

IndexedImage GlyphInk(const PixelGlyph& glyph) {
  IndexedImage ink(GlyphWidth(glyph), static_cast<int>(glyph.rows.size()), 0);
  for (int y = 0; y < ink.height(); ++y)
    for (int x = 0; x < ink.width(); ++x)
      if (glyph.rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#') ink.Set(x, y, 1);
  return ink;
}

IndexedImage SetLine(const PixelFont& font, std::string_view text) {
  struct Placed {
    const PixelGlyph* glyph;
    int x;
  };
  // The first pass only records positions, because the mask's width is not known until the last
  // letter is placed.
  std::vector<Placed> placed;
  int x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') {
      x += font.word_gap;
      continue;
    }
    const PixelGlyph& glyph = FindGlyph(font, text[i]);
    placed.push_back({&glyph, x});
    x += GlyphWidth(glyph);
    // No letter gap before a space or after the last letter: "A B" is the width of A, word_gap,
    // then the width of B.
    if (i + 1 < text.size() && text[i + 1] != ' ') x += font.letter_gap;
  }

  // Letters never overlap, so each can be pasted whole.
  IndexedImage mask(x, font.height, 0);
  for (const Placed& p : placed) mask.Paste(GlyphInk(*p.glyph), p.x, p.glyph->top);
  return mask;
}

// rows_per_step must be positive. With 12 rows and a step of 3, the mask widens by 11 / 3 = 3:
// rows 9 to 11 stay, row 8 moves by 1 and row 0 by 3.
IndexedImage Slant(const IndexedImage& mask, int rows_per_step) {
  const int bottom = mask.height() - 1;
  IndexedImage slanted(mask.width() + bottom / rows_per_step, mask.height(), 0);
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x)
      if (mask.at(x, y)) slanted.Set(x + (bottom - y) / rows_per_step, y, 1);
  return slanted;
}

IndexedImage CropToInk(const IndexedImage& mask) {
  int left = mask.width(), top = mask.height(), right = -1, bottom = -1;
  for (int y = 0; y < mask.height(); ++y)
    for (int x = 0; x < mask.width(); ++x)
      if (mask.at(x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // Without ink the bounds still hold their starting values, which would give a negative size
  // below.
  if (right < 0) return IndexedImage(0, 0);
  IndexedImage cropped(right - left + 1, bottom - top + 1, 0);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) cropped.Set(x - left, y - top, mask.at(x, y));
  return cropped;
}
