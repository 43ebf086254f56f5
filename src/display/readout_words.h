// The readout in words, for screen readers: what the three cells show,
// under the panel's title and in the legend's unit. Internal to the display.
#pragma once

#include <cstddef>
#include <cstdint>

// Room for the longest words, with the terminating zero.
inline constexpr std::size_t kReadoutWordsSize = 32;

// The words while the cells are dim: the panel alone, no sample drawn.
inline constexpr char kNoReadingWords[] = "CPU Temperature, no reading";

// The words for the cells that `htovalue` selects: "CPU Temperature 77 °F"
// (or °C, in the unit the monitor shows)
// (no leading zeros), or out of range when any cell shows the star.
void ReadoutWords(const int16_t htovalue[3], char (&words)[kReadoutWordsSize]);
