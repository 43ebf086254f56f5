#include "display/readout_words.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char kOutOfRangeWords[] = "CPU Temperature, out of range";

}  // namespace

void ReadoutWords(const int16_t htovalue[3], char (&words)[kReadoutWordsSize]) {
  for (int counter = 0; counter < 3; ++counter) {
    // A star stands for every digit it replaces: the value is not on show.
    if (htovalue[counter] < 0 || htovalue[counter] > 9) {
      std::memcpy(words, kOutOfRangeWords, sizeof kOutOfRangeWords);
      return;
    }
  }
  const int shown = htovalue[0] * 100 + htovalue[1] * 10 + htovalue[2];
  std::snprintf(words, sizeof words,
                "CPU Temperature %d \xC2\xB0"
                "F",
                shown);
}
