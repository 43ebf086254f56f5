// Making and releasing the panel's bitmaps and memory context: once at
// window creation, once at destruction, never per sample.
#include "display/panel.h"

HBITMAP hPanelBitmap;
HBITMAP hBitmap0, hBitmap1, hBitmap2, hBitmap3, hBitmap4;
HBITMAP hBitmap5, hBitmap6, hBitmap7, hBitmap8, hBitmap9;
HBITMAP hBitmapBlank;
HDC hMemoryDC;
HBITMAP hOldBitmap;
HDC hdc;
BITMAP bm;

namespace {
// Resource numbers of the glyphs in the resource script.
constexpr WORD kGlyph0 = 115, kGlyph1 = 102, kGlyph2 = 104, kGlyph3 = 105, kGlyph4 = 106;
constexpr WORD kGlyph5 = 107, kGlyph6 = 108, kGlyph7 = 109, kGlyph8 = 111, kGlyph9 = 113;
constexpr WORD kGlyphStar = 117;
}  // namespace

void LoadPanelBitmaps(HINSTANCE hInst) {
  hPanelBitmap = LoadBitmap(hInst, "ControlPanel");
  hBitmap0 = LoadBitmap(hInst, MAKEINTRESOURCE(kGlyph0));
  hBitmap1 = LoadBitmap(hInst, MAKEINTRESOURCE(kGlyph1));
  hBitmap2 = LoadBitmap(hInst, MAKEINTRESOURCE(kGlyph2));
  hBitmap3 = LoadBitmap(hInst, MAKEINTRESOURCE(kGlyph3));
  hBitmap4 = LoadBitmap(hInst, MAKEINTRESOURCE(kGlyph4));
  hBitmap5 = LoadBitmap(hInst, MAKEINTRESOURCE(kGlyph5));
  hBitmap6 = LoadBitmap(hInst, MAKEINTRESOURCE(kGlyph6));
  hBitmap7 = LoadBitmap(hInst, MAKEINTRESOURCE(kGlyph7));
  hBitmap8 = LoadBitmap(hInst, MAKEINTRESOURCE(kGlyph8));
  hBitmap9 = LoadBitmap(hInst, MAKEINTRESOURCE(kGlyph9));
  hBitmapBlank = LoadBitmap(hInst, MAKEINTRESOURCE(kGlyphStar));
}

void CreatePanelDC(HWND hwnd) {
  hdc = GetDC(hwnd);
  hMemoryDC = CreateCompatibleDC(hdc);
  hOldBitmap = static_cast<HBITMAP>(SelectObject(hMemoryDC, hPanelBitmap));
  ReleaseDC(hwnd, hdc);
}

void DeletePanelObjects() {
  // A bitmap may only be deleted while no context holds it.
  SelectObject(hMemoryDC, hOldBitmap);
  DeleteObject(hPanelBitmap);
  DeleteObject(hBitmap0);
  DeleteObject(hBitmap1);
  DeleteObject(hBitmap2);
  DeleteObject(hBitmap3);
  DeleteObject(hBitmap4);
  DeleteObject(hBitmap5);
  DeleteObject(hBitmap6);
  DeleteObject(hBitmap7);
  DeleteObject(hBitmap8);
  DeleteObject(hBitmap9);
  DeleteObject(hBitmapBlank);
  DeleteDC(hMemoryDC);
  // Nothing may draw through the handles once they are gone.
  hPanelBitmap = hBitmap0 = hBitmap1 = hBitmap2 = hBitmap3 = hBitmap4 = nullptr;
  hBitmap5 = hBitmap6 = hBitmap7 = hBitmap8 = hBitmap9 = hBitmapBlank = nullptr;
  hOldBitmap = nullptr;
  hMemoryDC = nullptr;
}
