// Implements the tests' view of GDI's objects (gdi_test.h).
#include "support/win16/gdi_test.h"

#include "win16/gdi/gdi_registry.h"
#include "win16/gdi/window_surface.h"
#include "win16/kernel/balance_check.h"

namespace win16::test {

GdiUsage GetGdiUsage() {
  GdiUsage usage;
  usage.bitmaps = LiveBitmapCount();
  usage.memory_dcs = MemoryDcsOut();
  usage.window_dcs = WindowDcsOut();
  usage.faults = BalanceFaults();
  return usage;
}

}  // namespace win16::test
