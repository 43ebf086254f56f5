// Where USER and GDI meet, and the only GDI header USER includes: a window's
// client area as a picture. USER makes one per window and shows what
// changed on it; GDI's window device contexts draw on it. GDI knows nothing
// else of windows. GUI thread only. Internal to the stand-in.
#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include "win16/source_location.h"

#include "win16/types.h"

namespace win16 {

// A rectangle of a surface known to hold a copy of a bitmap's pixels, as
// that bitmap stood (its generation) with `source` at the rectangle's corner.
// GDI's own bookkeeping.
struct SurfaceCopy {
  QRect rect;
  QPoint source;
  std::uint64_t source_generation = 0;  // 0: no copy
};

struct WindowSurface {
  QImage image;   // the client area in logical pixels, 32-bit RGB
  QRect changed;  // drawn on and not on the screen yet
  // The latest copies that still hold, so a copy repeated at every poll
  // is known to change nothing without reading a pixel. Whoever changes
  // `image` other than through GDI clears these.
  std::array<SurfaceCopy, 4> copies{};
  std::size_t next_copy = 0;
};

// From window creation to destruction: GetDC(hwnd) draws on `surface`,
// which the caller keeps alive until DetachSurface.
void AttachSurface(HWND hwnd, WindowSurface* surface);
// The window is going: a device context of it still out breaks the balance
// rules; it is reported (at `where`, the destroying call) and taken back.
void DetachSurface(HWND hwnd, const win16::SourceLocation& where);

// Whether any surface has changed since the last call; resets the answer.
bool TakeAnySurfaceChanged();

// Window device contexts got and not yet released, over all windows.
int WindowDcsOut();

}  // namespace win16
