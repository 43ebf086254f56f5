// Replay driver for fuzz targets built without libFuzzer: feeds every file
// named on the command line (or found in a named folder) to the target, then
// a fixed set of deterministic mutations of each, so an ordinary test run
// still pushes odd input through every parser.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr int kMutationsPerSeed = 200;

void RunOne(const std::vector<uint8_t>& bytes) {
  // Copy into an exact-size heap block so ASan sees reads past the end.
  std::vector<uint8_t> exact(bytes);
  LLVMFuzzerTestOneInput(exact.data(), exact.size());
}

void RunWithMutations(std::vector<uint8_t> seed, std::mt19937& rng) {
  RunOne(seed);
  for (int i = 0; i < kMutationsPerSeed; ++i) {
    std::vector<uint8_t> m = seed;
    switch (rng() % 4) {
      case 0:
        if (!m.empty()) m[rng() % m.size()] = static_cast<uint8_t>(rng());
        break;
      case 1:
        if (!m.empty()) m.resize(rng() % m.size());
        break;
      case 2:
        m.insert(m.begin() + (m.empty() ? 0 : rng() % m.size()), static_cast<uint8_t>(rng()));
        break;
      default:
        for (int k = 0; k < 16; ++k) m.push_back(static_cast<uint8_t>(rng()));
        break;
    }
    RunOne(m);
  }
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  std::mt19937 rng(12345);
  int files = 0;
  RunWithMutations({}, rng);
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path arg(argv[i]);
    if (std::filesystem::is_directory(arg)) {
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (!entry.is_regular_file()) continue;
        RunWithMutations(ReadFile(entry.path()), rng);
        ++files;
      }
    } else {
      RunWithMutations(ReadFile(arg), rng);
      ++files;
    }
  }
  std::printf("replayed %d seed files with mutations\n", files);
  return 0;
}
