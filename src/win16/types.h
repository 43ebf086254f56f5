// Basic types, handles and macros of the 16-bit Windows services, as far as
// this program uses them. Handles are opaque: the program only stores and
// passes them back; what they point at belongs to the stand-in.
#pragma once

#include <cstddef>
#include <cstdint>

#define FAR
#define PASCAL
#define CALLBACK
#define WINAPI

typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef uint16_t WPARAM;  // 16 bits wide on the original platform
typedef int32_t LPARAM;
typedef int32_t LRESULT;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;

#define TRUE 1
#define FALSE 0

// Opaque handles. A bitmap handle converts to the generic GDI object handle,
// as SelectObject and DeleteObject take either.
struct HWND__;
struct HINSTANCE__;
struct HGLOBAL__;
struct HRSRC__;
struct HDC__;
struct HGDIOBJ__ {};
struct HBITMAP__ : HGDIOBJ__ {};
struct HBRUSH__ : HGDIOBJ__ {};
struct HICON__;
struct HCURSOR__;
struct HMENU__;
typedef HWND__* HWND;
typedef HINSTANCE__* HINSTANCE;
typedef HGLOBAL__* HGLOBAL;
typedef HRSRC__* HRSRC;
typedef HDC__* HDC;
typedef HGDIOBJ__* HGDIOBJ;
typedef HBITMAP__* HBITMAP;
typedef HBRUSH__* HBRUSH;
typedef HICON__* HICON;
typedef HCURSOR__* HCURSOR;
typedef HMENU__* HMENU;

// A dialog procedure: USER runs it, KERNEL makes its procedure instance. It
// returns TRUE for a message it handled; for WM_INITDIALOG, TRUE puts the
// focus on the first tab stop.
typedef BOOL(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// An integer resource name or type travels in a string pointer whose value
// is below 0x10000.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<uintptr_t>(p) >> 16) == 0)

#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD>(l) & 0xFFFFu))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD>(l) >> 16) & 0xFFFFu))
#define MAKELONG(lo, hi)                                           \
  (static_cast<LONG>((static_cast<DWORD>(static_cast<WORD>(lo))) | \
                     (static_cast<DWORD>(static_cast<WORD>(hi)) << 16)))
#define MAKELPARAM(lo, hi) (static_cast<LPARAM>(MAKELONG(lo, hi)))

struct POINT {
  int x;
  int y;
};

struct RECT {
  int left;
  int top;
  int right;
  int bottom;
};
