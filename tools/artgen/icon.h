// Icon 112, the program's alarm bell: one 32 x 32 16-colour image.
#pragma once

#include <vector>

#include "indexed_image.h"
#include "palette.h"

inline constexpr int kIconSize = 32;

// The panel's palette with its dark red brightened to the bell's shade.
extern const Palette kIconPalette;

struct Icon {
  IndexedImage colours;
  std::vector<bool> transparent;  // one flag per pixel, row-major from the top-left
};

Icon DrawBell();
