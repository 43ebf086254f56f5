// The committed art files, and what every one of them must hold.
#pragma once

#include <array>
#include <filesystem>
#include <ostream>
#include <string>

#include "res/resource_ids.h"
#include "tools/art/dib_reader.h"

inline const std::filesystem::path kResourceDir = THERMEON_SOURCE_DIR "/res";

// Palette indices by the names the described layout uses.
enum PaletteIndex : uint8_t {
  kBlack = 0,
  kDarkRed = 1,
  kOlive = 3,
  kDarkCyan = 6,
  kDarkGrey = 7,
  kLightGrey = 8,
  kRed = 9,
  kYellow = 11,
  kBlue = 12,
  kCyan = 14,
  kWhite = 15,
};

inline constexpr std::array<Colour, 16> kPanelPalette = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {128, 128, 128},
    {192, 192, 192},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

struct GlyphFile {
  int resource;
  const char* file;
  std::array<const char*, 7> dots;  // '#' lit, '.' unlit, dot row 0 first
};

inline const std::array<GlyphFile, 11> kGlyphFiles = {{
    {IDB_DIGIT0, "digit0.bmp", {".###.", "#..##", "#..##", "#.#.#", "##..#", "##..#", ".###."}},
    {IDB_DIGIT1, "digit1.bmp", {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {IDB_DIGIT2, "digit2.bmp", {".###.", "#...#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {IDB_DIGIT3, "digit3.bmp", {".###.", "#...#", "....#", ".###.", "....#", "#...#", ".###."}},
    {IDB_DIGIT4, "digit4.bmp", {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {IDB_DIGIT5, "digit5.bmp", {"#####", "#....", "#....", ".###.", "....#", "#...#", ".###."}},
    {IDB_DIGIT6, "digit6.bmp", {".###.", "#...#", "#....", "####.", "#...#", "#...#", ".###."}},
    {IDB_DIGIT7, "digit7.bmp", {"#####", "....#", "....#", "...#.", "..#..", "..#..", "..#.."}},
    {IDB_DIGIT8, "digit8.bmp", {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {IDB_DIGIT9, "digit9.bmp", {".###.", "#...#", "#...#", ".####", "....#", "#...#", ".###."}},
    {IDB_STAR, "star.bmp", {".....", "#.#.#", ".###.", "#####", ".###.", "#.#.#", "....."}},
}};

// Names the glyph by its file in test output.
inline void PrintTo(const GlyphFile& glyph, std::ostream* out) { *out << glyph.file; }

inline constexpr int kGlyphWidth = 18, kGlyphHeight = 25;

// Every file the generator writes, and nothing else.
inline const std::array<std::string, 14> kArtFiles = {
    "panel.bmp",  "panel_celsius.bmp", "digit0.bmp", "digit1.bmp",  "digit2.bmp",
    "digit3.bmp", "digit4.bmp",        "digit5.bmp", "digit6.bmp",  "digit7.bmp",
    "digit8.bmp", "digit9.bmp",        "star.bmp",   "thermeon.ico"};

// The committed file parsed, or a failed test and an empty picture.
IndexedPicture LoadCommittedBmp(const std::string& file);
IconPicture LoadCommittedIcon();

// panel.bmp, parsed once.
const IndexedPicture& CommittedPanel();
