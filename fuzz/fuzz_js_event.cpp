// Feeds arbitrary bytes to the js_event reader as a FIFO writer might send
// them. The first byte picks how the stream is cut into reads, the second
// where the writer stops; the result must not depend on the cut, and a
// position must stay on its scale.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "win16/mmsystem/joystick/linux_js/linux_js_event_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t chunk = data[0] % 17 + 1;
  size_t stop = data[1] % 61 + 1;
  data += 2;
  size -= 2;

  win16::LinuxJsEventReader whole;
  win16::LinuxJsEventReader pieces;
  for (size_t from = 0; from < size; from += stop) {
    size_t until = size - from < stop ? size : from + stop;
    whole.Feed(data + from, until - from);
    for (size_t at = from; at < until; at += chunk) {
      pieces.Feed(data + at, until - at < chunk ? until - at : chunk);
    }
    if (whole.Position() != pieces.Position()) std::abort();
    whole.CaughtUp();
    pieces.CaughtUp();
    if (whole.Position() != pieces.Position()) std::abort();
  }

  if (auto position = pieces.Position(); position && position->buttons > 0xF) std::abort();

  pieces.Reset();
  if (pieces.Position()) std::abort();
  return 0;
}
