#include "display/readout_words.h"

#include <cstring>

#include "core/temperature_units.h"

namespace {

constexpr char kTitle[] = "CPU Temperature ";
constexpr std::size_t kUnitRoom = sizeof " \u00B0F";  // a blank, the unit, the zero
constexpr char kOutOfRangeWords[] = "CPU Temperature, out of range";
static_assert(sizeof kOutOfRangeWords <= kReadoutWordsSize);
static_assert(sizeof kNoReadingWords <= kReadoutWordsSize);
static_assert(sizeof kTitle - 1 + 3 + kUnitRoom <= kReadoutWordsSize);

// Appends `text` (a literal, its zero included) at `end`; gives the new end.
template <std::size_t N>
char* Append(char* end, const char (&text)[N]) {
  std::memcpy(end, text, N);
  return end + N - 1;
}

}  // namespace

void ReadoutWords(const int16_t htovalue[3], char (&words)[kReadoutWordsSize]) {
  for (int counter = 0; counter < 3; ++counter) {
    // A star stands for every digit it replaces: the value is not on show.
    if (htovalue[counter] < 0 || htovalue[counter] > 9) {
      Append(words, kOutOfRangeWords);
      return;
    }
  }
  // By hand rather than through printf, whose code a poll need not touch.
  char* end = Append(words, kTitle);
  bool leading = true;
  for (int counter = 0; counter < 3; ++counter) {
    leading = leading && htovalue[counter] == 0 && counter < 2;
    if (!leading) *end++ = static_cast<char>('0' + htovalue[counter]);
  }
  *end++ = ' ';
  const char* unit = TemperatureUnit();
  std::memcpy(end, unit, std::strlen(unit) + 1);
}
