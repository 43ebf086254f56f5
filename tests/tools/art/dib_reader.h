// A strict reader for the two file kinds the art is stored in: 4-bit BI_RGB
// .bmp files and one-image 16-colour .ico files. It accepts only what the
// resources must be, so that any drift in the files' layout shows up here.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Colour {
  uint8_t red, green, blue;
  bool operator==(const Colour&) const = default;
};

struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::array<Colour, 16> palette{};
  std::vector<uint8_t> indices;  // row-major from the top-left

  uint8_t at(int x, int y) const { return indices[static_cast<size_t>(y * width + x)]; }
  Colour rgb(int x, int y) const { return palette[at(x, y)]; }
};

struct IconPicture {
  IndexedPicture colours;
  std::vector<bool> transparent;  // from the AND mask, row-major from the top-left

  bool is_transparent(int x, int y) const {
    return transparent[static_cast<size_t>(y * colours.width + x)];
  }
};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

// Both return nothing and say why in *error when the bytes are not such a file.
std::optional<IndexedPicture> ParseBmp(const std::vector<uint8_t>& bytes, std::string* error);
std::optional<IconPicture> ParseIco(const std::vector<uint8_t>& bytes, std::string* error);
