// Where USER and GDI meet, and the only GDI header USER includes: a window's
// client area as a picture. USER makes one per window and shows what
// changed on it; GDI's window device contexts draw on it. GDI knows nothing
// else of windows. GUI thread only. Internal to the stand-in.
#pragma once

#include <QImage>
#include <QRect>
#include <source_location>

#include "win16/types.h"

namespace win16 {

struct WindowSurface {
  QImage image;   // the client area in logical pixels, 32-bit RGB
  QRect changed;  // drawn on and not on the screen yet
};

// From window creation to destruction: GetDC(hwnd) draws on `surface`,
// which the caller keeps alive until DetachSurface.
void AttachSurface(HWND hwnd, WindowSurface* surface);
// The window is going: a device context of it still out breaks the balance
// rules; it is reported (at `where`, the destroying call) and taken back.
void DetachSurface(HWND hwnd, const std::source_location& where);

// Whether any surface has changed since the last call; resets the answer.
bool TakeAnySurfaceChanged();

// Window device contexts got and not yet released, over all windows.
int WindowDcsOut();

}  // namespace win16
