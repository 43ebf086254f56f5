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

IndexedImage SetLine(const PixelFont& font, std::string_view text) {
  struct Placed {
    const PixelGlyph* glyph;
    int x;
  };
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
    if (i + 1 < text.size() && text[i + 1] != ' ') x += font.letter_gap;
  }

  IndexedImage mask(x, font.height, 0);
  for (const Placed& p : placed)
    for (size_t row = 0; row < p.glyph->rows.size(); ++row)
      for (size_t column = 0; column < p.glyph->rows[row].size(); ++column)
        if (p.glyph->rows[row][column] == '#')
          mask.Set(p.x + static_cast<int>(column), p.glyph->top + static_cast<int>(row), 1);
  return mask;
}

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
  if (right < 0) return IndexedImage(0, 0);
  IndexedImage cropped(right - left + 1, bottom - top + 1, 0);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) cropped.Set(x - left, y - top, mask.at(x, y));
  return cropped;
}
