// artgen: draws the panel, the readout glyphs and the bell icon and writes
// them as the resource files into the folder given on the command line.
//
//   artgen <folder>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dib_file.h"
#include "glyphs.h"
#include "icon.h"
#include "panel.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the last buffered bytes, so the single test below catches a failed open, write
  // or flush alike.
  out.close();
  if (!out) {
    std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// The index in kGlyphPatterns picks the name: kStarGlyph gives star.bmp, any other n gives
// digit<n>.bmp.
std::string GlyphFileName(int glyph) {
  return glyph == kStarGlyph ? "star.bmp" : "digit" + std::to_string(glyph) + ".bmp";
}

}  // namespace

// Exits with 2 for a wrong argument count, 1 if a file could not be written or the drawing code
// threw, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: artgen <folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  try {
    bool ok = WriteFile(folder / "panel.bmp", EncodeBmp(DrawPanel(), kPanelPalette));
    // WriteFile stands left of && ok here and below, so it runs even after an earlier failure: one
    // unwritable file spoils the exit code but does not keep the others from being written.
    ok = WriteFile(folder / "panel_celsius.bmp",
                   EncodeBmp(DrawPanel(LegendUnit::kCelsius), kPanelPalette)) &&
         ok;
    for (int glyph = 0; glyph < static_cast<int>(kGlyphPatterns.size()); ++glyph)
      ok = WriteFile(folder / GlyphFileName(glyph),
                     EncodeBmp(DrawGlyph(kGlyphPatterns[glyph]), kPanelPalette)) &&
           ok;
    const Icon bell = DrawBell();
    ok = WriteFile(folder / "thermeon.ico",
                   EncodeIco(bell.colours, bell.transparent, kIconPalette)) &&
         ok;
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
}
