// What GDI's handles point at: bitmaps and device contexts, and the
// registry that tells a live handle from a stale one. GUI thread only.
// Internal to GDI.
#pragma once

#include <QImage>
#include <cstdint>

#include "win16/gdi/gdi.h"
#include "win16/gdi/window_surface.h"

namespace win16 {

// A bitmap: its pixels as 32-bit RGB, whatever depth it was stored at.
struct Bitmap : HBITMAP__ {
  QImage image;
  int bits_per_pixel = 0;  // as stored in the resource, for GetObject
  int selections = 0;      // how many device contexts hold it
  bool stock = false;      // shared by every memory context; never deleted
  // Unique over the process's lifetime and renewed whenever the pixels
  // change, so it names these pixels: a later bitmap at the same address,
  // or this one drawn on, never passes for them.
  std::uint64_t generation = 0;
};

// A generation no bitmap has had yet.
std::uint64_t NewBitmapGeneration();

enum class DcKind { kFree, kMemory, kWindow };

}  // namespace win16

struct HDC__ {
  win16::DcKind kind = win16::DcKind::kFree;
  win16::Bitmap* selected = nullptr;        // memory contexts: the bitmap they draw on
  HWND window = nullptr;                    // window contexts: whose client area
  win16::WindowSurface* surface = nullptr;  // window contexts: what they draw on
};

namespace win16 {

// The bitmap behind `object`, or null for anything that is not a live one.
Bitmap* LiveBitmap(HGDIOBJ object);
// The device context behind `hdc`, or null for anything that is not a live one.
HDC__* LiveDc(HDC hdc);

}  // namespace win16
