// The dialog procedures, one per dialog, each in a file of its own. Every
// one handles WM_INITDIALOG and WM_COMMAND by control id and returns FALSE
// for every other message.
#pragma once

#include "win16/windows.h"

// The Temperature levels dialog (template 101): Level 2, Level 1, Normal.
BOOL CALLBACK Configure(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The Alarm settings dialog (template 103): the alarm on or off, its actions.
BOOL CALLBACK Settings(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The three calibration dialogs (templates 119, 120, 121); which one it
// serves makes no difference to it.
BOOL CALLBACK Calibrate(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The About box (template 114).
BOOL CALLBACK About(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The welcome notice shown at every start (template 125).
BOOL CALLBACK Introduction(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
