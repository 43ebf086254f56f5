// A picture of palette indices, row 0 at the top, with the few drawing
// operations the art is made of.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

class IndexedImage {
 public:
  IndexedImage(int width, int height, uint8_t fill = 0)
      : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), fill) {}

  int width() const { return width_; }
  int height() const { return height_; }

  uint8_t at(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, uint8_t colour) { pixels_[Index(x, y)] = colour; }

  // Rectangles are given by their corner pixels, both included.
  void FillRect(int left, int top, int right, int bottom, uint8_t colour) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) Set(x, y, colour);
  }
  void Outline(int left, int top, int right, int bottom, uint8_t colour) {
    FillRect(left, top, right, top, colour);
    FillRect(left, bottom, right, bottom, colour);
    FillRect(left, top, left, bottom, colour);
    FillRect(right, top, right, bottom, colour);
  }
  void Paste(const IndexedImage& source, int left, int top) {
    for (int y = 0; y < source.height(); ++y)
      for (int x = 0; x < source.width(); ++x) Set(left + x, top + y, source.at(x, y));
  }

 private:
  // Drawing outside the picture is a fault in the art's description.
  size_t Index(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
      throw std::out_of_range("pixel outside the picture");
    return static_cast<size_t>(y * width_ + x);
  }

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};
