// GDI: bitmaps, memory device contexts and copies between them and windows.
// The calls with balance rules take the caller's place in the source, which
// the caller never passes: a broken rule is reported there.
#pragma once

#include "win16/source_location.h"

#include "win16/types.h"

#define SRCCOPY 0x00CC0020UL

struct BITMAP {
  int bmType;
  int bmWidth;
  int bmHeight;
  int bmWidthBytes;
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  void* bmBits;
};

HBITMAP LoadBitmap(HINSTANCE hInstance, LPCSTR lpBitmapName);
int GetObject(HGDIOBJ hObject, int nCount, void* lpObject);
HDC CreateCompatibleDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject,
                     win16::SourceLocation where = win16::SourceLocation::current());
BOOL BitBlt(HDC hdcDest, int x, int y, int nWidth, int nHeight, HDC hdcSrc, int xSrc, int ySrc,
            DWORD dwRop);
HDC GetDC(HWND hwnd, win16::SourceLocation where = win16::SourceLocation::current());
int ReleaseDC(HWND hwnd, HDC hdc, win16::SourceLocation where = win16::SourceLocation::current());
BOOL DeleteObject(HGDIOBJ hObject, win16::SourceLocation where = win16::SourceLocation::current());
BOOL DeleteDC(HDC hdc, win16::SourceLocation where = win16::SourceLocation::current());
