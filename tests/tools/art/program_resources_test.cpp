// The program's resource script holds every art file, unchanged, under the
// name or number the display loads it by.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource_ids.h"
#include "tools/art/art_files.h"
#include "win16/kernel/module.h"
#include "win16/kernel/resource.h"
#include "win16/kernel/resource_lookup.h"

namespace {

// Looks a resource up by name and type through the win16 lookup and compares its bytes with the
// file of that name under kResourceDir. The tests supply only the names, so bitmaps and the icon
// take one path.
void ExpectResourceIsFile(LPCSTR name, LPCSTR type, const std::string& file) {
  const HINSTANCE program = win16::RegisterModule(win16::ModuleResources());
  const std::span<const uint8_t> bytes = win16::FindResourceBytes(program, name, type);
  // Reported apart from a difference in content, and without ending the test, so one missing glyph
  // does not hide the state of the others.
  EXPECT_FALSE(bytes.empty()) << file << " is not in the program's resources";
  EXPECT_TRUE(std::vector<uint8_t>(bytes.begin(), bytes.end()) == ReadBytes(kResourceDir / file))
      << file;
}

TEST(ProgramResources, HoldThePanelByName) {
  ExpectResourceIsFile("ControlPanel", RT_BITMAP, "panel.bmp");
}

TEST(ProgramResources, HoldEveryGlyphByNumber) {
  for (const GlyphFile& glyph : kGlyphFiles)
    ExpectResourceIsFile(MAKEINTRESOURCE(glyph.resource), RT_BITMAP, glyph.file);
}

TEST(ProgramResources, HoldTheBellAsTheProgramIcon) {
  ExpectResourceIsFile(MAKEINTRESOURCE(IDI_THERMEON), RT_ICON, "thermeon.ico");
}

}  // namespace
