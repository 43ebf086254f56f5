// The described layout of the "ControlPanel" picture, pixel by pixel: which
// element owns each pixel and which colours it may have there. Shapes with
// exact pixels (face, strip, bevels, frame, plate, well, cells) allow one
// colour; the three lettered boxes allow their background and their ink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kPanelWidth = 192, kPanelHeight = 144;

enum class PanelElement {
  kFace,
  kBottomStrip,
  kRaisedBevel,
  kGroupFrame,
  kTitlePlate,
  kSeparator,
  kTitle,
  kWellBevel,
  kWell,
  kDimCell,
  kLegend,
  kLogo,
};

struct PanelPixelRule {
  PanelElement element;
  uint16_t allowed;  // bit i set: palette index i may stand here
};

class PanelModel {
 public:
  PanelModel();
  const PanelPixelRule& at(int x, int y) const {
    return rules_[static_cast<size_t>(y * kPanelWidth + x)];
  }

 private:
  void Set(int x, int y, PanelElement element, uint16_t allowed);
  void Fill(int left, int top, int right, int bottom, PanelElement element, uint16_t allowed);

  std::vector<PanelPixelRule> rules_;
};

constexpr uint16_t Only(uint8_t index) { return static_cast<uint16_t>(1u << index); }

// The logo's palette indices allowed on one row of its box, ink only.
uint16_t FlameColours(int y);

// Boxes the model fills, by corner pixels, both included.
struct Box {
  int left, top, right, bottom;
};
inline constexpr Box kTitleSpan{35, 28, 156, 40};
inline constexpr Box kDegreeBox{123, 62, 130, 69};
inline constexpr Box kFBox{133, 62, 146, 80};
inline constexpr Box kLogoBox{90, 114, 179, 125};
inline constexpr Box kWellInside{42, 53, 112, 88};
inline constexpr int kCellLefts[] = {51, 69, 87};
inline constexpr int kCellTop = 59;
