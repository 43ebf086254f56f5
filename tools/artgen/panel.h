// The "ControlPanel" pictures: the monitor's face, 192 x 144.
#pragma once

#include "indexed_image.h"

inline constexpr int kPanelWidth = 192;
inline constexpr int kPanelHeight = 144;

// The scale the panel's legend names, right of the well.
enum class LegendUnit { kFahrenheit, kCelsius };

// "ControlPanel" is the panel with the legend °F, "ControlPanelCelsius" the
// same panel with °C: the letter in the same box, nothing else different.
IndexedImage DrawPanel(LegendUnit unit = LegendUnit::kFahrenheit);
