// Finding lettering in a picture: the bounding box of the pixels in given
// colours, and the separate strokes (connected pixel groups) they form.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/art/dib_reader.h"
#include "tools/art/panel_model.h"

struct InkPixel {
  int x, y;
};

struct InkGroup {
  Box bounds;
  std::vector<InkPixel> pixels;
};

// colours: bit i set for palette index i. Nothing when there is no such pixel.
std::optional<Box> InkBounds(const IndexedPicture& picture, Box area, uint16_t colours);

// Groups sorted by their left edge; diagonal neighbours join a group only
// when diagonal is true.
std::vector<InkGroup> InkGroups(const IndexedPicture& picture, Box area, uint16_t colours,
                                bool diagonal);

inline bool operator==(const Box& a, const Box& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
