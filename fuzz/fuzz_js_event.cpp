// Feeds arbitrary bytes to the js_event reader as a FIFO writer might send
// them. The first byte picks how the stream is cut into reads; the result
// must not depend on the cut, and a position must stay on its scale.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "win16/mmsystem/joystick/linux_js/linux_js_event_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t chunk = data[0] % 17 + 1;
  ++data;
  --size;

  win16::LinuxJsEventReader whole;
  whole.Feed(data, size);

  win16::LinuxJsEventReader pieces;
  for (size_t at = 0; at < size; at += chunk) {
    size_t take = size - at < chunk ? size - at : chunk;
    pieces.Feed(data + at, take);
  }

  if (whole.Position() != pieces.Position()) std::abort();
  if (auto position = pieces.Position(); position && position->buttons > 0xF) std::abort();

  pieces.Reset();
  if (pieces.Position()) std::abort();
  return 0;
}
