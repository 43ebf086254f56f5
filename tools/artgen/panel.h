// The "ControlPanel" picture: the monitor's face, 192 x 144.
#pragma once

#include "indexed_image.h"

inline constexpr int kPanelWidth = 192;
inline constexpr int kPanelHeight = 144;

IndexedImage DrawPanel();
