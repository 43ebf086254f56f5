/*
 * Finds the pixels whose palette index is in a bit mask, either as one bounding box or split into
 * connected groups. Both functions walk the given area row by row, edges included, and test pixels
 * with IsInk; InkGroups then flood-fills from each ink pixel not yet seen. The area has to lie
 * inside the picture, since at() turns coordinates into an index unchecked.
 */
#include "tools/art/ink.h"

#include <algorithm>

namespace {

bool IsInk(const IndexedPicture& picture, int x, int y, uint16_t colours) {
  // Mask 0x0006 accepts indices 1 and 2: for index 2, 0x0006 >> 2 & 1 is 1.
  return (colours >> picture.at(x, y) & 1) != 0;
}

}  // namespace

std::optional<Box> InkBounds(const IndexedPicture& picture, Box area, uint16_t colours) {
  std::optional<Box> bounds;
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x) {
      if (!IsInk(picture, x, y, colours)) continue;
      if (!bounds) bounds = Box{x, y, x, y};
      bounds->left = std::min(bounds->left, x);
      bounds->right = std::max(bounds->right, x);
      bounds->top = std::min(bounds->top, y);
      bounds->bottom = std::max(bounds->bottom, y);
    }
  return bounds;
}

std::vector<InkGroup> InkGroups(const IndexedPicture& picture, Box area, uint16_t colours,
                                bool diagonal) {
  const int width = area.right - area.left + 1, height = area.bottom - area.top + 1;
  std::vector<uint8_t> seen(static_cast<size_t>(width * height), 0);
  auto seen_at = [&](int x, int y) -> uint8_t& {
    return seen[static_cast<size_t>((y - area.top) * width + (x - area.left))];
  };
  std::vector<InkGroup> groups;
  for (int y = area.top; y <= area.bottom; ++y)
    for (int x = area.left; x <= area.right; ++x) {
      if (seen_at(x, y) || !IsInk(picture, x, y, colours)) continue;
      InkGroup group{{x, y, x, y}, {}};
      std::vector<InkPixel> stack{{x, y}};
      // Marked when pushed, not when popped, so no pixel lands on the stack twice.
      seen_at(x, y) = 1;
      while (!stack.empty()) {
        const InkPixel p = stack.back();
        stack.pop_back();
        group.pixels.push_back(p);
        group.bounds = {std::min(group.bounds.left, p.x), std::min(group.bounds.top, p.y),
                        std::max(group.bounds.right, p.x), std::max(group.bounds.bottom, p.y)};
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            if ((dx == 0 && dy == 0) || (!diagonal && dx != 0 && dy != 0)) continue;
            const int nx = p.x + dx, ny = p.y + dy;
            // Has to precede seen_at, whose table covers only the area; ink beyond the edge is cut
            // off.
            if (nx < area.left || nx > area.right || ny < area.top || ny > area.bottom) continue;
            if (seen_at(nx, ny) || !IsInk(picture, nx, ny, colours)) continue;
            seen_at(nx, ny) = 1;
            stack.push_back({nx, ny});
          }
      }
      groups.push_back(std::move(group));
    }
  // The scan meets groups by their topmost row, so a tall letter comes before a shorter one to its
  // left; sorting restores reading order.
  std::sort(groups.begin(), groups.end(),
            [](const InkGroup& a, const InkGroup& b) { return a.bounds.left < b.bounds.left; });
  return groups;
}
