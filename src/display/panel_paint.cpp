// The kinds of copy to the window: the whole panel when the window is
// uncovered, three glyph cells per sample, and the panel's own dim cells
// when the sensor has gone silent. Each copy tells screen readers, in
// words, what the cells show after it.
#include "core/monitor_state.h"
#include "display/panel.h"
#include "display/readout_words.h"
#include "win16/user/screen_reader.h"

namespace {

// The glyph for one digit; anything outside 0..9, negative values included,
// shows as the star.
HBITMAP GlyphFor(int16_t digit) {
  const HBITMAP digits[10] = {hBitmap0, hBitmap1, hBitmap2, hBitmap3, hBitmap4,
                              hBitmap5, hBitmap6, hBitmap7, hBitmap8, hBitmap9};
  return (digit >= 0 && digit <= 9) ? digits[digit] : hBitmapBlank;
}

// The panel whose legend names the unit the readout shows.
HBITMAP PanelInUse() { return ShowCelsius == 1 ? hPanelCelsiusBitmap : hPanelBitmap; }

}  // namespace

void PaintPanel(HWND hwnd) {
  if (hMemoryDC == nullptr) return;  // erased before creation has finished
  const HBITMAP panel = PanelInUse();
  GetObject(panel, sizeof(BITMAP), &bm);
  // The memory context may still hold the last glyph drawn.
  SelectObject(hMemoryDC, panel);
  hdc = GetDC(hwnd);
  BitBlt(hdc, 0, 0, bm.bmWidth, bm.bmHeight, hMemoryDC, 0, 0, SRCCOPY);
  ReleaseDC(hwnd, hdc);
  win16::SetAccessibleName(hwnd, kNoReadingWords);
}

void DrawReadout(HWND hwnd, const int16_t htovalue[3]) {
  // Samples can arrive inside window creation, before there is anything to
  // copy from; they change the state but show nothing.
  if (hMemoryDC == nullptr) return;
  for (int counter = 0; counter < 3; ++counter) {
    const HBITMAP glyph = GlyphFor(htovalue[counter]);
    GetObject(glyph, sizeof(BITMAP), &bm);
    SelectObject(hMemoryDC, glyph);
    hdc = GetDC(hwnd);
    BitBlt(hdc, xcoord[counter], kReadoutTop, bm.bmWidth, bm.bmHeight, hMemoryDC, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, hdc);
  }
  char words[kReadoutWordsSize];
  ReadoutWords(htovalue, words);
  win16::SetAccessibleName(hwnd, words);
}

void DrawNoReading(HWND hwnd) {
  if (hMemoryDC == nullptr) return;
  // The dim cells are part of the panel; its bitmap gives their size too.
  GetObject(hBitmap0, sizeof(BITMAP), &bm);
  SelectObject(hMemoryDC, PanelInUse());
  hdc = GetDC(hwnd);
  BitBlt(hdc, xcoord[0], kReadoutTop, xcoord[2] + bm.bmWidth - xcoord[0], bm.bmHeight, hMemoryDC,
         xcoord[0], kReadoutTop, SRCCOPY);
  ReleaseDC(hwnd, hdc);
  win16::SetAccessibleName(hwnd, kNoReadingWords);
}
