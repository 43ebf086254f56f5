// Implements BitBlt with SRCCOPY between memory contexts and windows.
//
// A window context draws on the window's surface, the persistent picture of
// its client area; the changed rectangle is then shown by USER, and a copy
// that changes no pixel shows nothing. Copies are row moves between 32-bit
// images: nothing is allocated per copy.
#include <QImage>
#include <algorithm>
#include <cstring>

#include "win16/gdi/gdi_objects.h"
#include "win16/gdi/window_surface.h"

namespace win16 {

namespace {

bool any_surface_changed = false;

// The picture a context draws on, and the window surface to mark when it
// changes (null for a memory context).
QImage* PictureOf(HDC__* dc, WindowSurface** surface) {
  *surface = dc->kind == DcKind::kWindow ? dc->surface : nullptr;
  return *surface != nullptr ? &(*surface)->image : &dc->selected->image;
}

// Cuts a copy of `length` from `from` to `to` down to what lies inside both
// pictures (sizes `from_size`, `to_size`); false if nothing is left.
bool Clip(int& from, int& to, int& length, int from_size, int to_size) {
  const int skip = std::max({0, -from, -to});
  from += skip;
  to += skip;
  length = std::min({length - skip, from_size - from, to_size - to});
  return length > 0;
}

}  // namespace

bool TakeAnySurfaceChanged() {
  const bool changed = any_surface_changed;
  any_surface_changed = false;
  return changed;
}

}  // namespace win16

BOOL BitBlt(HDC hdcDest, int x, int y, int nWidth, int nHeight, HDC hdcSrc, int xSrc, int ySrc,
            DWORD dwRop) {
  if (dwRop != SRCCOPY) return FALSE;  // the only raster operation anything here uses
  HDC__* dest = win16::LiveDc(hdcDest);
  HDC__* source = win16::LiveDc(hdcSrc);
  if (dest == nullptr || source == nullptr) return FALSE;
  win16::WindowSurface* dest_surface = nullptr;
  win16::WindowSurface* source_surface = nullptr;
  QImage* to = win16::PictureOf(dest, &dest_surface);
  const QImage* from = win16::PictureOf(source, &source_surface);

  if (!win16::Clip(xSrc, x, nWidth, from->width(), to->width()) ||
      !win16::Clip(ySrc, y, nHeight, from->height(), to->height())) {
    return TRUE;  // wholly outside: nothing to copy, which is no failure
  }
  const std::size_t row_bytes = static_cast<std::size_t>(nWidth) * 4;
  // Top down or bottom up, so a copy within one picture never reads what it
  // has already overwritten.
  const bool upward = from == to && ySrc < y;
  // Rows that already hold the pixels are left alone, so a steady reading
  // copied at every poll costs the screen nothing.
  bool changed = false;
  for (int i = 0; i < nHeight; ++i) {
    const int row = upward ? nHeight - 1 - i : i;
    const uchar* source_row = from->constScanLine(ySrc + row) + xSrc * 4;
    const uchar* dest_row = to->constScanLine(y + row) + x * 4;
    if (std::memcmp(dest_row, source_row, row_bytes) == 0) continue;
    std::memmove(to->scanLine(y + row) + x * 4, source_row, row_bytes);
    changed = true;
  }
  if (changed && dest_surface != nullptr) {
    dest_surface->changed |= QRect(x, y, nWidth, nHeight);
    win16::any_surface_changed = true;
  }
  return TRUE;
}
