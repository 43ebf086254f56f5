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
#include "win16/hot.h"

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
WIN16_HOT bool Clip(int& from, int& to, int& length, int from_size, int to_size) {
  const int skip = std::max({0, -from, -to});
  from += skip;
  to += skip;
  length = std::min({length - skip, from_size - from, to_size - to});
  return length > 0;
}

// Copies `rect`'s size of pixels from `from` at `origin` to `to` at `rect`,
// leaving alone rows that already hold them; true if any pixel changed.
// Top down or bottom up, so a copy within one picture never reads what it
// has already overwritten. The destination is opened for writing (which
// may copy a shared picture) only at its first changed row.
bool CopyRows(const QImage& from, QPoint origin, QImage& to, const QRect& rect) {
  const std::size_t row_bytes = static_cast<std::size_t>(rect.width()) * 4;
  const bool upward = &from == &to && origin.y() < rect.y();
  const qsizetype from_stride = from.bytesPerLine();
  const qsizetype to_stride = to.bytesPerLine();
  const qsizetype from_offset = origin.y() * from_stride + origin.x() * 4;
  const qsizetype to_offset = rect.y() * to_stride + rect.x() * 4;
  const uchar* source = from.constBits() + from_offset;
  const uchar* dest = to.constBits() + to_offset;
  uchar* writable = nullptr;
  for (int i = 0; i < rect.height(); ++i) {
    const int row = upward ? rect.height() - 1 - i : i;
    if (std::memcmp(dest + row * to_stride, source + row * from_stride, row_bytes) == 0) continue;
    if (writable == nullptr) {
      writable = to.bits() + to_offset;
      dest = writable;
      source = from.constBits() + from_offset;  // the same picture, if it was `to`
    }
    std::memmove(writable + row * to_stride, source + row * from_stride, row_bytes);
  }
  return writable != nullptr;
}

// Whether `surface` is known to hold, at `rect`, the pixels of `bitmap`
// from `source` on.
bool HoldsCopy(const WindowSurface& surface, const QRect& rect, QPoint source,
               const Bitmap& bitmap) {
  for (const SurfaceCopy& copy : surface.copies) {
    if (copy.source_generation == bitmap.generation && copy.rect == rect && copy.source == source)
      return true;
  }
  return false;
}

// Forgets every recorded copy that a change at `rect` overlaps.
void ForgetCopies(WindowSurface& surface, const QRect& rect) {
  for (SurfaceCopy& copy : surface.copies) {
    if (copy.rect.intersects(rect)) copy = SurfaceCopy{};
  }
}

// Records that `rect` now holds the pixels of `bitmap` from `source` on.
void RecordCopy(WindowSurface& surface, const QRect& rect, QPoint source, const Bitmap& bitmap) {
  surface.copies[surface.next_copy] = SurfaceCopy{rect, source, bitmap.generation};
  surface.next_copy = (surface.next_copy + 1) % surface.copies.size();
}

}  // namespace

WIN16_HOT bool TakeAnySurfaceChanged() {
  const bool changed = any_surface_changed;
  any_surface_changed = false;
  return changed;
}

}  // namespace win16

WIN16_HOT BOOL BitBlt(HDC hdcDest, int x, int y, int nWidth, int nHeight, HDC hdcSrc, int xSrc,
                      int ySrc, DWORD dwRop) {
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
  // A bitmap copied to a window where it already stands, as a steady
  // reading is at every poll, changes nothing: no pixel need be read.
  const QRect rect(x, y, nWidth, nHeight);
  const QPoint origin(xSrc, ySrc);
  const win16::Bitmap* source_bitmap = source_surface == nullptr ? source->selected : nullptr;
  if (dest_surface != nullptr && source_bitmap != nullptr &&
      win16::HoldsCopy(*dest_surface, rect, origin, *source_bitmap)) {
    return TRUE;
  }
  const bool changed = win16::CopyRows(*from, origin, *to, rect);
  if (dest_surface == nullptr) {
    if (changed) dest->selected->generation = win16::NewBitmapGeneration();
    return TRUE;
  }
  if (changed) {
    win16::ForgetCopies(*dest_surface, rect);
    dest_surface->changed |= rect;
    win16::any_surface_changed = true;
  }
  if (source_bitmap != nullptr) win16::RecordCopy(*dest_surface, rect, origin, *source_bitmap);
  return TRUE;
}
