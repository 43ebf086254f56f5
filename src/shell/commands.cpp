// The menu's commands. Every dialog runs the same way: a procedure instance
// for the program's instance, the dialog modal on the main window, the
// instance released as soon as the dialog returns. Samples keep being
// processed inside each DialogBox call.
#include "shell/commands.h"

#include <cstdio>

#include "core/calibration.h"
#include "core/monitor_state.h"
#include "display/panel.h"
#include "display/panel_description.h"
#include "platform/settings.h"
#include "res/resource_ids.h"
#include "shell/dialogs.h"
#include "shell/help_path.h"
#include "shell/instance.h"
#include "shell/sensor.h"
#include "win16/ctl3d/ctl3d.h"
#include "win16/progman/startup_group.h"

namespace {

constexpr const char* kCannotJoinStartup =
    "Thermeon! could not arrange to start at login.  The reason is on its standard error.";
constexpr const char* kCannotLeaveStartup =
    "Thermeon! could not stop starting at login.  The reason is on its standard error.";

constexpr char kNoCalibrationCaption[] = "Calibration";
constexpr char kNoCalibrationFormat[] =
    "Thermeon! reads %s directly: this sensor needs no calibration, and none was made.";

// Dialog `idd` with a fresh instance of `lpDialogProc`; the dialog's result.
int RunDialog(HWND hwnd, WORD idd, DLGPROC lpDialogProc) {
  DLGPROC lpProc = MakeProcInstance(lpDialogProc, hInst);
  const int result = DialogBox(hInst, MAKEINTRESOURCE(idd), hwnd, lpProc);
  FreeProcInstance(lpProc);
  return result;
}

void ShowNoCalibrationNotice(HWND hwnd) {
  char text[sizeof kNoCalibrationFormat + MAXPNAMELEN];
  std::snprintf(text, sizeof text, kNoCalibrationFormat, SensorCaps.szPname);
  MessageBox(hwnd, text, kNoCalibrationCaption, MB_OK | MB_ICONASTERISK);
}

}  // namespace

LRESULT DoConfigure(HWND hwnd) {
  RunDialog(hwnd, IDD_CONFIGURE, Configure);
  // Stored after Cancel too, unchanged: a first Cancel creates the file.
  WriteProfileInt(szTempSection, szNormalName, Normal);
  WriteProfileInt(szTempSection, szLevel1Name, Level1);
  WriteProfileInt(szTempSection, szLevel2Name, Level2);
  return 0;
}

LRESULT DoAlarmSettings(HWND hwnd) {
  RunDialog(hwnd, IDD_ALARMSETTINGS, Settings);
  // Its Enable or Disable is the alarm's state the panel tells of.
  DescribePanel(hwnd);
  return 0;
}

LRESULT DoCalibrate(HWND hwnd) {
  // A sensor read directly has no plug to measure: whatever it read now
  // would be taken for the plug, and every reading after it would be off.
  if (PortInterface != 1) {
    ShowNoCalibrationNotice(hwnd);
    return 0;
  }
  // Cancel (or Escape) at step 1 changes nothing.
  if (RunDialog(hwnd, IDD_CALIBRATE_STEP1, Calibrate) == 0) return 0;
  // The reading of the last sample before step 1 closed: the plug's.
  WriteProfileInt(szTempSection, szCalibrateName, TakeCalibrationReading());
  // Whatever these two return, the new calibration stands.
  RunDialog(hwnd, IDD_CALIBRATE_STEP2, Calibrate);
  RunDialog(hwnd, IDD_CALIBRATE_DONE, Calibrate);
  return 0;
}

LRESULT DoTurnOffAlarm(HWND hwnd) {
  // Only the Alarm settings dialog turns it on again; it is never stored.
  DisableAlarm = 1;
  DescribePanel(hwnd);
  return 0;
}

LRESULT DoStartAtLogin(HWND hwnd) {
  // What the desktop holds now decides, not the mark as the menu showed it.
  const BOOL starting = IsInStartupGroup();
  if (!(starting ? RemoveFromStartupGroup() : AddToStartupGroup())) {
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(hwnd, starting ? kCannotLeaveStartup : kCannotJoinStartup, nullptr,
               MB_ICONEXCLAMATION);
  }
  return 0;
}

LRESULT DoCelsius(HWND hwnd) {
  ShowCelsius = ShowCelsius == 1 ? 0 : 1;
  WriteProfileInt(szSettings, szCelsius, ShowCelsius);
  // The legend changes with the panel; the next sample, within a poll,
  // brings the digits back in the new unit.
  PaintPanel(hwnd);
  return 0;
}

void CheckMenuItems(HWND hwnd) {
  const HMENU hmenu = GetMenu(hwnd);
  CheckMenuItem(hmenu, IDM_TURNOFFALARM,
                MF_BYCOMMAND | (DisableAlarm != 0 ? MF_CHECKED : MF_UNCHECKED));
  // Read from the desktop at each opening: a change made elsewhere shows.
  CheckMenuItem(hmenu, IDM_STARTATLOGIN,
                MF_BYCOMMAND | (IsInStartupGroup() ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(hmenu, IDM_CELSIUS, MF_BYCOMMAND | (ShowCelsius == 1 ? MF_CHECKED : MF_UNCHECKED));
}

LRESULT DoHelpContents(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WinHelp(hwnd, szHelpFileName, HELP_CONTEXT, kHelpContents);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DoAbout(HWND hwnd) {
  RunDialog(hwnd, IDD_ABOUT, About);
  return 0;
}

LRESULT DoExit(HWND hwnd) {
  // Only this way out closes help and releases the 3-D controls; the
  // desktop's Close leaves both to default processing.
  WinHelp(hwnd, szHelpFileName, HELP_QUIT, 0);
  DestroyWindow(hwnd);
  Ctl3dUnregister(hInst);
  return 0;
}

void ShowWelcomeNotice(HWND hwnd) { RunDialog(hwnd, IDD_INTRODUCTION, Introduction); }
