#include "glyphs.h"

#include <stdexcept>

#include "palette.h"

namespace {

// A dot is 2 x 2 pixels at a pitch of 3, starting 2 pixels in from the top
// and the left of the cell.
constexpr int kDotOrigin = 2;
constexpr int kDotPitch = 3;

void DrawDot(IndexedImage& cell, int column, int row, bool lit) {
  const int x = kDotOrigin + kDotPitch * column;
  const int y = kDotOrigin + kDotPitch * row;
  if (lit) {
    cell.FillRect(x, y, x + 1, y + 1, kCyan);
  } else {
    // A dim diagonal: the other two pixels stay black.
    cell.Set(x, y, kDarkCyan);
    cell.Set(x + 1, y + 1, kDarkCyan);
  }
}

}  // namespace

const std::array<DotPattern, 11> kGlyphPatterns = {{
    // The zero's diagonal stroke tells it from a letter O.
    {".###.", "#..##", "#..##", "#.#.#", "##..#", "##..#", ".###."},
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "...#.", "..#..", ".#...", "#....", "#####"},
    {".###.", "#...#", "....#", ".###.", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "#....", ".###.", "....#", "#...#", ".###."},
    {".###.", "#...#", "#....", "####.", "#...#", "#...#", ".###."},
    {"#####", "....#", "....#", "...#.", "..#..", "..#..", "..#.."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", ".####", "....#", "#...#", ".###."},
    {".....", "#.#.#", ".###.", "#####", ".###.", "#.#.#", "....."},
}};

IndexedImage DrawGlyph(const DotPattern& pattern) {
  IndexedImage cell(kGlyphWidth, kGlyphHeight, kBlack);
  for (int row = 0; row < kDotRows; ++row) {
    if (pattern[row].size() != kDotColumns) throw std::invalid_argument("dot row not 5 wide");
    for (int column = 0; column < kDotColumns; ++column)
      DrawDot(cell, column, row, pattern[row][column] == '#');
  }
  return cell;
}

IndexedImage DrawDimCell() {
  return DrawGlyph({".....", ".....", ".....", ".....", ".....", ".....", "....."});
}
