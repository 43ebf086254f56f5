// USER: window classes, windows, the message queue and loop, timers,
// message boxes and beeps. Only what the program calls is declared here.
#pragma once

#include "win16/types.h"

// Messages.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_INITMENUPOPUP 0x0117
#define WM_USER 0x0400

// Window styles.
#define WS_POPUP 0x80000000UL
#define WS_VISIBLE 0x10000000UL
#define WS_CAPTION 0x00C00000UL
#define WS_SYSMENU 0x00080000UL
#define WS_MINIMIZEBOX 0x00020000UL
#define WS_DISABLED 0x08000000UL
#define WS_BORDER 0x00800000UL
#define WS_GROUP 0x00020000UL  // on a dialog's control; the same bit as WS_MINIMIZEBOX
#define WS_TABSTOP 0x00010000UL
#define CW_USEDEFAULT (static_cast<int>(static_cast<int16_t>(0x8000)))

// Dialog styles.
#define DS_ABSALIGN 0x0001UL
#define DS_SETFONT 0x0040UL
#define DS_MODALFRAME 0x0080UL

// Button, static and edit control styles, as dialog templates give them.
#define BS_PUSHBUTTON 0x0UL
#define BS_DEFPUSHBUTTON 0x1UL
#define BS_CHECKBOX 0x2UL
#define BS_AUTOCHECKBOX 0x3UL
#define BS_RADIOBUTTON 0x4UL
#define BS_GROUPBOX 0x7UL
#define BS_AUTORADIOBUTTON 0x9UL
#define SS_LEFT 0x0UL
#define SS_CENTER 0x1UL
#define SS_RIGHT 0x2UL
#define SS_ICON 0x3UL
#define SS_SIMPLE 0xBUL
#define SS_LEFTNOWORDWRAP 0xCUL
#define SS_NOPREFIX 0x80UL
#define ES_LEFT 0x0UL
#define ES_MULTILINE 0x4UL
#define ES_AUTOHSCROLL 0x80UL

// Edit control messages (SendDlgItemMessage).
#define EM_SETSEL (WM_USER + 1)

// Control notifications, in the high word of WM_COMMAND's lParam.
#define BN_CLICKED 0
#define EN_CHANGE 0x0300

// CheckDlgButton and IsDlgButtonChecked.
#define BST_UNCHECKED 0
#define BST_CHECKED 1

// CheckMenuItem: the item named by its command id, and its new state.
#define MF_BYCOMMAND 0x0000
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008

// WM_SYSCOMMAND.
#define SC_CLOSE 0xF060

// ShowWindow.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5

// MessageBox and MessageBeep.
#define MB_OK 0x0000
#define MB_ICONHAND 0x0010
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define IDOK 1
#define IDCANCEL 2

// LoadCursor.
#define IDC_ARROW MAKEINTRESOURCE(32512)

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT, DWORD);

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

// Window classes and windows.
BOOL RegisterClass(const WNDCLASS* lpWndClass);
BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance);
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
                  int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int nCmdShow);
void UpdateWindow(HWND hwnd);
HWND SetActiveWindow(HWND hwnd);
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);

// The message queue. PostMessage may be called from any thread; everything
// else belongs to the GUI thread.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL GetMessage(MSG* lpMsg, HWND hwnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);

// Menus. A window's menu is its class menu; just before one of its popups
// opens, the window is sent WM_INITMENUPOPUP (wParam the popup's handle,
// the low word of lParam its place on the bar), so the program can set the
// popup's check marks from what they stand for.
HMENU GetMenu(HWND hwnd);
// Puts a check mark on the item with command `uIDCheckItem` anywhere in
// `hmenu` or its popups (MF_CHECKED), or takes it away (MF_UNCHECKED).
// Returns the mark's state before, or -1 when there is no such item.
// Choosing an item leaves its mark as it is: only this call changes it.
BOOL CheckMenuItem(HMENU hmenu, UINT uIDCheckItem, UINT uCheck);

// Timers: WM_TIMER to the window, or a call of the timer procedure.
UINT SetTimer(HWND hwnd, UINT nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hwnd, UINT nIDEvent);

// Notices and beeps.
int MessageBox(HWND hwnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
BOOL MessageBeep(UINT uType);

// Modal dialog boxes built from the program's dialog templates, run by the
// dialog procedures of types.h.
// Runs the dialog modally with `hWndParent` disabled and returns the value
// given to EndDialog; -1 if the template cannot be found.
int DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc);
BOOL EndDialog(HWND hDlg, int nResult);
// Shows the low 16 bits of `uValue`, unsigned or signed.
void SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
// Reads a whole number and nothing else: blanks around it are passed over,
// leading zeros are fine; an empty entry, any other character or a value
// out of range (unsigned 0..65535, no sign; signed -32768..32767) gives 0
// and *lpTranslated FALSE.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
void CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
// BST_CHECKED checks the box; 0 and any other value leave it clear.
void CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
// The handle of the dialog's control `nIDDlgItem`; null when it has none.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
// Gives the keyboard focus to a dialog's control (GetDlgItem's handle) and
// returns the handle of the control that had it, or null. A control that
// cannot take the focus, or any other handle, leaves the focus where it is
// and gives null. Selects nothing: an edit's text stays as it was.
HWND SetFocus(HWND hwnd);
// Sends `msg` to the dialog's control `nIDDlgItem`. EM_SETSEL selects an
// edit's characters from LOWORD(lParam) up to HIWORD(lParam), 0xFFFF (-1)
// meaning the end of its text, and gives TRUE; any other message or
// control gives 0.
LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT msg, WPARAM wParam, LPARAM lParam);
