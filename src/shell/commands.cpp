// The menu's commands. Every dialog runs the same way: a procedure instance
// for the program's instance, the dialog modal on the main window, the
// instance released as soon as the dialog returns. Samples keep being
// processed inside each DialogBox call.
#include "shell/commands.h"

#include "core/calibration.h"
#include "core/monitor_state.h"
#include "platform/settings.h"
#include "shell/dialogs.h"
#include "shell/help_path.h"
#include "shell/instance.h"
#include "shell/resource_ids.h"
#include "win16/ctl3d/ctl3d.h"

namespace {

// One calibration dialog with a fresh instance of Calibrate; its result.
int RunCalibrationStep(HWND hwnd, unsigned dialog) {
  DLGPROC lpProcCalibrate = MakeProcInstance(Calibrate, hInst);
  const int result = DialogBox(hInst, MAKEINTRESOURCE(dialog), hwnd, lpProcCalibrate);
  FreeProcInstance(lpProcCalibrate);
  return result;
}

}  // namespace

LRESULT DoConfigure(HWND hwnd) {
  DLGPROC lpProcConfigure = MakeProcInstance(Configure, hInst);
  DialogBox(hInst, MAKEINTRESOURCE(kConfigureDialog), hwnd, lpProcConfigure);
  FreeProcInstance(lpProcConfigure);
  // Stored after Cancel too, unchanged: a first Cancel creates the file.
  WriteProfileInt(szTempSection, szNormalName, Normal);
  WriteProfileInt(szTempSection, szLevel1Name, Level1);
  WriteProfileInt(szTempSection, szLevel2Name, Level2);
  return 0;
}

LRESULT DoAlarmSettings(HWND hwnd) {
  DLGPROC lpProcSettings = MakeProcInstance(Settings, hInst);
  DialogBox(hInst, MAKEINTRESOURCE(kSettingsDialog), hwnd, lpProcSettings);
  FreeProcInstance(lpProcSettings);
  return 0;
}

LRESULT DoCalibrate(HWND hwnd) {
  // Cancel (or Escape) at step 1 changes nothing.
  if (RunCalibrationStep(hwnd, kCalibrateStep1) == 0) return 0;
  // The reading of the last sample before step 1 closed: the plug's.
  WriteProfileInt(szTempSection, szCalibrateName, TakeCalibrationReading());
  // Whatever these two return, the new calibration stands.
  RunCalibrationStep(hwnd, kCalibrateStep2);
  RunCalibrationStep(hwnd, kCalibrateDone);
  return 0;
}

LRESULT DoTurnOffAlarm() {
  // Only the Alarm settings dialog turns it on again; it is never stored.
  DisableAlarm = 1;
  return 0;
}

LRESULT DoHelpContents(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WinHelp(hwnd, szHelpFileName, HELP_CONTEXT, kHelpContents);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DoAbout(HWND hwnd) {
  DLGPROC lpProcAbout = MakeProcInstance(About, hInst);
  DialogBox(hInst, MAKEINTRESOURCE(kAboutDialog), hwnd, lpProcAbout);
  FreeProcInstance(lpProcAbout);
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

void ShowWelcomeNotice(HWND hwnd) {
  DLGPROC lpProcAbout = MakeProcInstance(Introduction, hInst);
  DialogBox(hInst, MAKEINTRESOURCE(kIntroductionDialog), hwnd, lpProcAbout);
  FreeProcInstance(lpProcAbout);
}
