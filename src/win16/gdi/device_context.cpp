// Implements CreateCompatibleDC, SelectObject, DeleteDC, GetDC and
// ReleaseDC, the registry of live objects and the windows' surfaces.
//
// Window contexts come from a fixed cache, as on the original platform, so
// getting and releasing one per drawing step allocates nothing.
#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

#include "win16/gdi/gdi_objects.h"
#include "win16/gdi/gdi_registry.h"
#include "win16/gdi/window_surface.h"
#include "win16/hot.h"
#include "win16/kernel/balance_check.h"

namespace win16 {

namespace {

// The original platform's cache of window contexts had this many.
constexpr std::size_t kWindowDcCount = 5;

// The slots last as long as the process and never move, so a window context's handle is simply the
// address of its slot.
WIN16_HOT std::array<HDC__, kWindowDcCount>& WindowDcs() {
  static std::array<HDC__, kWindowDcCount> dcs;
  return dcs;
}

// The surfaces USER attached, by window.
WIN16_HOT std::unordered_map<HWND, WindowSurface*>& Surfaces() {
  static std::unordered_map<HWND, WindowSurface*> surfaces;
  return surfaces;
}

// Each record is keyed by its own address. The unique_ptr keeps that address fixed when the map
// rehashes.
WIN16_HOT std::unordered_map<HDC, std::unique_ptr<HDC__>>& MemoryDcs() {
  static std::unordered_map<HDC, std::unique_ptr<HDC__>> dcs;
  return dcs;
}

WIN16_HOT bool IsWindowDc(HDC hdc) {
  auto& dcs = WindowDcs();
  return hdc >= dcs.data() && hdc < dcs.data() + dcs.size();
}

// A null `hwnd` counts the contexts of all windows together.
WIN16_HOT int CountWindowDcsOut(HWND hwnd) {
  return static_cast<int>(
      std::count_if(WindowDcs().begin(), WindowDcs().end(), [&](const HDC__& dc) {
        return dc.kind == DcKind::kWindow && (hwnd == nullptr || dc.window == hwnd);
      }));
}

// Moves one selection count from the old bitmap to the new one. A context just made has no old
// bitmap, hence the null test; `bitmap` itself must not be null.
WIN16_HOT void Select(HDC__* dc, Bitmap* bitmap) {
  if (dc->selected != nullptr) --dc->selected->selections;
  dc->selected = bitmap;
  ++bitmap->selections;
}

}  // namespace

WIN16_HOT HDC__* LiveDc(HDC hdc) {
  if (hdc == nullptr) return nullptr;
  // A slot's address outlives its release, so the kind decides: a free slot is not live.
  if (IsWindowDc(hdc)) return hdc->kind == DcKind::kWindow ? hdc : nullptr;
  // The handle is only compared as a key, so one whose memory context is gone yields null without
  // its freed record being read.
  auto it = MemoryDcs().find(hdc);
  return it == MemoryDcs().end() ? nullptr : it->second.get();
}

WIN16_HOT int WindowDcsOut() { return CountWindowDcsOut(nullptr); }

void AttachSurface(HWND hwnd, WindowSurface* surface) { Surfaces()[hwnd] = surface; }

void DetachSurface(HWND hwnd, const win16::SourceLocation& where) {
  for (HDC__& dc : WindowDcs()) {
    if (dc.kind != DcKind::kWindow || dc.window != hwnd) continue;
    ReportBalanceFault("DestroyWindow", "a device context of the window was not released", where);
    // Reached only where a fault does not abort. The reset frees the slot for GetDC and drops its
    // pointer to a surface the owner may now destroy.
    dc = HDC__{};
  }
  Surfaces().erase(hwnd);
}

int MemoryDcsOut() { return static_cast<int>(MemoryDcs().size()); }

}  // namespace win16

using win16::DcKind;

HDC CreateCompatibleDC(HDC hdc) {
  // Null is accepted and means no reference context. A given one is only checked for being live;
  // nothing is taken from it.
  if (hdc != nullptr && win16::LiveDc(hdc) == nullptr) return nullptr;
  auto dc = std::make_unique<HDC__>();
  dc->kind = DcKind::kMemory;
  // From here on a memory context always has a bitmap selected, which DeleteDC relies on when it
  // lowers the count without a null test.
  win16::Select(dc.get(), win16::StockBitmap());
  // Taken before the move below, which leaves `dc` empty.
  HDC handle = dc.get();
  win16::MemoryDcs().emplace(handle, std::move(dc));
  return handle;
}

WIN16_HOT HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject, win16::SourceLocation where) {
  HDC__* dc = win16::LiveDc(hdc);
  if (!win16::CheckBalance(dc != nullptr, "SelectObject", "not a live device context", where))
    return nullptr;
  win16::Bitmap* bitmap = win16::LiveBitmap(hObject);
  if (!win16::CheckBalance(bitmap != nullptr, "SelectObject", "not a live bitmap", where))
    return nullptr;
  // A window context draws on its window; only a memory context takes a
  // bitmap, and a bitmap (other than the stock one) sits in one at a time.
  if (dc->kind != DcKind::kMemory) return nullptr;
  // Has to come before the next test: a bitmap already in this context has a selection count of 1
  // and would be refused there.
  if (bitmap == dc->selected) return hObject;
  if (!bitmap->stock && bitmap->selections > 0) return nullptr;
  win16::Bitmap* previous = dc->selected;
  win16::Select(dc, bitmap);
  // The caller gets the bitmap that was replaced and can select it again later to restore the
  // context.
  return previous;
}

BOOL DeleteDC(HDC hdc, win16::SourceLocation where) {
  HDC__* dc = win16::LiveDc(hdc);
  if (!win16::CheckBalance(dc != nullptr, "DeleteDC", "not a live device context", where))
    return FALSE;
  if (!win16::CheckBalance(dc->kind == DcKind::kMemory, "DeleteDC",
                           "a window's device context goes back with ReleaseDC", where)) {
    return FALSE;
  }
  // Done before the erase, which destroys the record `dc` points to.
  --dc->selected->selections;
  win16::MemoryDcs().erase(hdc);
  return TRUE;
}

WIN16_HOT HDC GetDC(HWND hwnd, win16::SourceLocation where) {
  auto surface = win16::Surfaces().find(hwnd);
  // A window with no attached surface gets null, and this is not counted as a fault.
  if (surface == win16::Surfaces().end()) return nullptr;
  // Takes the first free slot. With five contexts out, a sixth call finds none and is reported
  // below.
  for (HDC__& dc : win16::WindowDcs()) {
    if (dc.kind != DcKind::kFree) continue;
    dc.kind = DcKind::kWindow;
    dc.window = hwnd;
    dc.surface = surface->second;
    return &dc;
  }
  win16::ReportBalanceFault("GetDC", "every window device context is taken (are they released?)",
                            where);
  return nullptr;
}

WIN16_HOT int ReleaseDC(HWND hwnd, HDC hdc, win16::SourceLocation where) {
  // A slot already released comes back as null here, so releasing it again while it is still free
  // is reported and returns 0.
  HDC__* dc = win16::LiveDc(hdc);
  if (!win16::CheckBalance(dc != nullptr && dc->kind == DcKind::kWindow && dc->window == hwnd,
                           "ReleaseDC", "not a device context got for this window", where)) {
    return 0;
  }
  *dc = HDC__{};
  return 1;
}
