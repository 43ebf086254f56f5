#include "fonts.h"

// One pixel row a line, so the letters can be read.
// clang-format off

const PixelGlyph& LegendDegree() {
  static const PixelGlyph ring{'o', 0, {"..####..",
                                        ".##..##.",
                                        "##....##",
                                        "#......#",
                                        "#......#",
                                        "##....##",
                                        ".##..##.",
                                        "..####.."}};
  return ring;
}

// A roman F: a heavy stem with bracketed serifs, a hairline top bar ending
// in a beak, and a short middle bar with its own small serif.
const PixelGlyph& LegendF() {
  static const PixelGlyph f{'F', 0, {"##############",
                                     ".#####.....###",
                                     "..###.......##",
                                     "..###........#",
                                     "..###........#",
                                     "..###.........",
                                     "..###.....#...",
                                     "..###.....#...",
                                     "..#########...",
                                     "..###.....#...",
                                     "..###.....#...",
                                     "..###.........",
                                     "..###.........",
                                     "..###.........",
                                     "..###.........",
                                     "..###.........",
                                     "..###.........",
                                     ".#####........",
                                     "########......"}};
  return f;
}

// A roman C: heavy on the left where the stress lies, hairlines at the top
// and bottom, and a beak on the upper terminal like the F's.
const PixelGlyph& LegendC() {
  static const PixelGlyph c{'C', 0, {".....#######.#",
                                     "...###.....###",
                                     "..###.......##",
                                     ".###.........#",
                                     ".###.........#",
                                     "###...........",
                                     "###...........",
                                     "###...........",
                                     "###...........",
                                     "###...........",
                                     "###...........",
                                     "###...........",
                                     "###...........",
                                     "###...........",
                                     ".###.........#",
                                     ".###........##",
                                     "..###......##.",
                                     "...####..###..",
                                     ".....#####...."}};
  return c;
}

// clang-format on
