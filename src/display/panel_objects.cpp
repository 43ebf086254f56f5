// Making and releasing the panel's bitmaps and memory context: once at
// window creation, once at destruction, never per sample.
#include "display/panel.h"

#include "res/resource_ids.h"

HBITMAP hPanelBitmap;
HBITMAP hPanelCelsiusBitmap;
HBITMAP hBitmap0, hBitmap1, hBitmap2, hBitmap3, hBitmap4;
HBITMAP hBitmap5, hBitmap6, hBitmap7, hBitmap8, hBitmap9;
HBITMAP hBitmapBlank;
HDC hMemoryDC;
HBITMAP hOldBitmap;
HDC hdc;
BITMAP bm;

void LoadPanelBitmaps(HINSTANCE hInst) {
  hPanelBitmap = LoadBitmap(hInst, "ControlPanel");
  hPanelCelsiusBitmap = LoadBitmap(hInst, "ControlPanelCelsius");
  hBitmap0 = LoadBitmap(hInst, MAKEINTRESOURCE(IDB_DIGIT0));
  hBitmap1 = LoadBitmap(hInst, MAKEINTRESOURCE(IDB_DIGIT1));
  hBitmap2 = LoadBitmap(hInst, MAKEINTRESOURCE(IDB_DIGIT2));
  hBitmap3 = LoadBitmap(hInst, MAKEINTRESOURCE(IDB_DIGIT3));
  hBitmap4 = LoadBitmap(hInst, MAKEINTRESOURCE(IDB_DIGIT4));
  hBitmap5 = LoadBitmap(hInst, MAKEINTRESOURCE(IDB_DIGIT5));
  hBitmap6 = LoadBitmap(hInst, MAKEINTRESOURCE(IDB_DIGIT6));
  hBitmap7 = LoadBitmap(hInst, MAKEINTRESOURCE(IDB_DIGIT7));
  hBitmap8 = LoadBitmap(hInst, MAKEINTRESOURCE(IDB_DIGIT8));
  hBitmap9 = LoadBitmap(hInst, MAKEINTRESOURCE(IDB_DIGIT9));
  hBitmapBlank = LoadBitmap(hInst, MAKEINTRESOURCE(IDB_STAR));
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
  DeleteObject(hPanelCelsiusBitmap);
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
  hPanelBitmap = hPanelCelsiusBitmap = hBitmap0 = hBitmap1 = hBitmap2 = hBitmap3 = hBitmap4 =
      nullptr;
  hBitmap5 = hBitmap6 = hBitmap7 = hBitmap8 = hBitmap9 = hBitmapBlank = nullptr;
  hOldBitmap = nullptr;
  hMemoryDC = nullptr;
}
