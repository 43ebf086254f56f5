// The menu's commands, one handler each, called from the main window's
// WM_COMMAND by command id. Each returns the WM_COMMAND's result.
#pragma once

#include "win16/windows.h"

// Options > Configuration...: the Temperature levels dialog, then the three
// levels stored whatever its outcome.
LRESULT DoConfigure(HWND hwnd);
// Options > Alarm Settings...: the Alarm settings dialog, which stores its
// own choices; the panel then tells the alarm's state.
LRESULT DoAlarmSettings(HWND hwnd);
// Options > Calibrate...: on a port interface the three calibration dialogs
// and the new calibration reading; on a sensor read directly a notice that
// it needs no calibration.
LRESULT DoCalibrate(HWND hwnd);
// Options > Turn Off Alarm: silences the alarm until it is enabled again,
// and the panel says so.
LRESULT DoTurnOffAlarm(HWND hwnd);
// Options > Start at Login: the desktop starts the monitor at login from
// now on, or no longer; a failure is shown.
LRESULT DoStartAtLogin(HWND hwnd);
// Options > Degrees Celsius: the readout, the panel's legend and the levels
// shown switch between degrees Celsius and Fahrenheit; the choice is stored.
LRESULT DoCelsius(HWND hwnd);
// The check marks of the menu's items, from what each stands for now: set
// as a popup opens, so they are never stale.
void CheckMenuItems(HWND hwnd);
// Help > Contents: the help file's contents, then default processing.
LRESULT DoHelpContents(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Help > About Thermeon!...: the About box.
LRESULT DoAbout(HWND hwnd);
// File > Exit: help told it is no longer needed, the window destroyed, the
// 3-D controls released.
LRESULT DoExit(HWND hwnd);
// The welcome notice, shown from window creation.
void ShowWelcomeNotice(HWND hwnd);
