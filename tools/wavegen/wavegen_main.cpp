// wavegen OUTDIR: writes the monitor's cues as OUTDIR/sound1.wav .. sound4.wav.
#include <cstdio>
#include <fstream>
#include <string>

#include "cue_synth.h"

// Exits with 2 on wrong usage and 1 at the first file that fails, leaving those already written.
// OUTDIR must exist, as ofstream creates no folders.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  for (int n = 1; n <= wavegen::kCueCount; ++n) {
    const std::string path = std::string(argv[1]) + "/sound" + std::to_string(n) + ".wav";
    const auto image = wavegen::MakeCueImage(n);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    // Closed before the test so that a failed final flush counts too; a failed open also still
    // shows.
    out.close();
    if (!out) {
      std::fprintf(stderr, "wavegen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
