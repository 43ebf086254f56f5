// iconpng: turns the program's icon into the PNG files a desktop's icon
// theme wants, the original size and whole-number enlargements of it.
//
//   iconpng <icon.ico> <folder> <size>...
// writes <folder>/<size>x<size>.png for each size, a multiple of the icon's.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ico_reader.h"
#include "png_writer.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: iconpng <icon.ico> <folder> <size>...\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    const RgbaImage icon = ReadIco(file);
    const std::filesystem::path folder = argv[2];
    std::filesystem::create_directories(folder);
    for (int i = 3; i < argc; ++i) {
      const int size = std::stoi(argv[i]);
      if (size <= 0 || size % icon.width != 0 || icon.width != icon.height)
        throw std::runtime_error(std::string("size ") + argv[i] +
                                 " is not a whole multiple of the square icon");
      const std::vector<uint8_t> png = EncodePng(EnlargeNearest(icon, size / icon.width));
      const std::filesystem::path path =
          folder / (std::to_string(size) + "x" + std::to_string(size) + ".png");
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(png.data()),
                static_cast<std::streamsize>(png.size()));
      out.close();
      if (!out) throw std::runtime_error("cannot write " + path.string());
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "iconpng: %s\n", e.what());
    return 1;
  }
}
