// GDI: bitmaps, memory device contexts and copies between them and windows.
#pragma once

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
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hObject);
BOOL BitBlt(HDC hdcDest, int x, int y, int nWidth, int nHeight, HDC hdcSrc, int xSrc, int ySrc,
            DWORD dwRop);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
BOOL DeleteObject(HGDIOBJ hObject);
BOOL DeleteDC(HDC hdc);
