/*
 * Reads the committed bitmaps and icon from the resource directory and parses them for tests. A
 * parse error is recorded as a non-fatal failure naming the file, and the caller carries on with
 * an empty picture.
 */
#include "tools/art/art_files.h"

#include <gtest/gtest.h>

IndexedPicture LoadCommittedBmp(const std::string& file) {
  std::string error;
  std::optional<IndexedPicture> picture = ParseBmp(ReadBytes(kResourceDir / file), &error);
  if (!picture) {
    ADD_FAILURE() << file << ": " << error;
    return {};
  }
  return *picture;
}

IconPicture LoadCommittedIcon() {
  std::string error;
  std::optional<IconPicture> icon = ParseIco(ReadBytes(kResourceDir / "thermeon.ico"), &error);
  if (!icon) {
    ADD_FAILURE() << "thermeon.ico: " << error;
    return {};
  }
  return *icon;
}

const IndexedPicture& CommittedPanel() {
  // Parsed on the first call, so a parse failure is reported only in the test that makes it.
  static const IndexedPicture panel = LoadCommittedBmp("panel.bmp");
  return panel;
}
