// The control panel picture and the three-cell readout in its well: the
// twelve bitmaps, the memory context they are copied from, and the copies
// to the main window. Nothing here composes off screen: every copy goes
// straight to the window, and tells screen readers in words what the
// readout shows after it (readout_words.h).
#pragma once

#include <cstdint>

#include "win16/windows.h"

// The panel picture (its legend °F, and °C for the Celsius readout), and
// the glyph for each digit 0..9 and for any digit outside that range (the
// star).
extern HBITMAP hPanelBitmap;
extern HBITMAP hPanelCelsiusBitmap;
extern HBITMAP hBitmap0, hBitmap1, hBitmap2, hBitmap3, hBitmap4;
extern HBITMAP hBitmap5, hBitmap6, hBitmap7, hBitmap8, hBitmap9;
extern HBITMAP hBitmapBlank;
extern HDC hMemoryDC;       // source of every copy; null until CreatePanelDC
extern HBITMAP hOldBitmap;  // the memory context's own bitmap, put back at the end
extern HDC hdc;             // scratch: the window's context within one step
extern BITMAP bm;           // scratch: size of the bitmap being copied

// Left edge of each readout cell in the client area, and their common top.
inline constexpr int xcoord[3] = {51, 69, 87};
inline constexpr int kReadoutTop = 59;

// Loads the panels ("ControlPanel", "ControlPanelCelsius") and the eleven
// glyphs from the program's instance, which the shell owns and passes in.
void LoadPanelBitmaps(HINSTANCE hInst);
// Makes hMemoryDC for hwnd's display with the panel selected into it.
void CreatePanelDC(HWND hwnd);
// Copies the whole panel, its legend in the unit shown, to hwnd's client
// area, which also dims the readout.
void PaintPanel(HWND hwnd);
// Copies the glyphs for htovalue (hundreds, tens, ones) into the three
// cells. Draws nothing before CreatePanelDC.
void DrawReadout(HWND hwnd, const int16_t htovalue[3]);
// Puts the panel's dim cells back over the three cells, the readout's face
// when there is no reading. Draws nothing before CreatePanelDC.
void DrawNoReading(HWND hwnd);
// Puts hOldBitmap back and deletes the thirteen bitmaps and hMemoryDC.
void DeletePanelObjects();
