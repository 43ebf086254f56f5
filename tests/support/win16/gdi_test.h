// What tests may ask GDI about its objects, so they can assert that a
// program released everything it made. Not for the program.
#pragma once

namespace win16::test {

struct GdiUsage {
  int bitmaps = 0;     // live bitmaps (loaded or made, not yet deleted)
  int memory_dcs = 0;  // memory device contexts not yet deleted
  int window_dcs = 0;  // window device contexts got and not yet released
  int faults = 0;      // balance faults seen so far (see balance_check.h)
};

GdiUsage GetGdiUsage();

}  // namespace win16::test
