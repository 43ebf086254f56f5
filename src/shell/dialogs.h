// The dialog procedures, one per dialog, each in a file of its own. Every
// one handles WM_INITDIALOG and WM_COMMAND by control id and returns FALSE
// for every other message.
#pragma once

#include "win16/windows.h"

// The Temperature levels dialog, "Configure" (IDD_CONFIGURE): Level 2,
// Level 1, Normal. In configure_dialog.cpp.
BOOL CALLBACK Configure(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The Alarm settings dialog (IDD_ALARMSETTINGS): the alarm on or off, its
// actions. In alarm_settings_dialog.cpp.
BOOL CALLBACK Settings(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The three calibration dialogs (IDD_CALIBRATE_STEP1, _STEP2, _DONE); which
// one it serves makes no difference to it.
BOOL CALLBACK Calibrate(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The About box (IDD_ABOUT).
BOOL CALLBACK About(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The welcome notice shown at every start (IDD_INTRODUCTION).
BOOL CALLBACK Introduction(HWND hdlg, UINT msg, WPARAM wParam, LPARAM lParam);
