// The readout's dot-matrix glyphs: 18 x 25 cells holding 5 x 7 dots on black.
#pragma once

#include <array>
#include <string_view>

#include "indexed_image.h"

inline constexpr int kGlyphWidth = 18;
inline constexpr int kGlyphHeight = 25;
inline constexpr int kDotColumns = 5;
inline constexpr int kDotRows = 7;

// Seven rows of five dots each, top row first: '#' lit, '.' unlit.
using DotPattern = std::array<std::string_view, kDotRows>;

// The digits 0..9 in order, then the out-of-range star.
extern const std::array<DotPattern, 11> kGlyphPatterns;
inline constexpr int kStarGlyph = 10;

// The cell with every dot as the pattern says.
IndexedImage DrawGlyph(const DotPattern& pattern);

// The cell with all 35 dots unlit, as the panel shows it before any reading.
IndexedImage DrawDimCell();
