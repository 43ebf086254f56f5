// The main window's procedure: one line per message, each handed to its
// handler. Every sample, repaint and the end of the program pass here.
#include "core/alarm.h"
#include "core/sample.h"
#include "display/panel.h"
#include "display/panel_description.h"
#include "platform/alarm_effects.h"
#include "res/resource_ids.h"
#include "shell/commands.h"
#include "shell/instance.h"
#include "shell/sensor.h"
#include "shell/thermeon.h"
#include "win16/mmsystem.h"

HWND hWndMain;

namespace {

// A sensor that has sent nothing for this long is shown as having no
// reading, so its last temperature does not look current for ever.
constexpr UINT kSilenceTimer = 1;
constexpr UINT kSilenceMs = 3000;

constexpr const char* kNoSensorNotice =
    "Thermeon! could not locate the Temperature Sensor.  Please make sure it is correctly "
    "installed.";

LRESULT OnCreate(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  hWndMain = hwnd;
  // Capture first: position reports may arrive from here on.
  if (joySetCapture(hwnd, JOYSTICKID1, 0, FALSE) != JOYERR_NOERROR) {
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(hwnd, kNoSensorNotice, nullptr, MB_ICONEXCLAMATION);
  }
  // Before the first sample is converted: it decides the calibration.
  LearnSensor();
  LoadPanelBitmaps(hInst);
  // Modal while the window is still hidden and the settings unread; samples
  // taken meanwhile draw nothing, as the memory context comes only after.
  ShowWelcomeNotice(hwnd);
  CreatePanelDC(hwnd);
  DescribePanel(hwnd);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT OnDestroy() {
  DeletePanelObjects();
  joyReleaseCapture(JOYSTICKID1);
  sndPlaySound(nullptr, 0);  // a cue still playing stops with the window
  PostQuitMessage(0);
  hWndMain = nullptr;
  return 0;
}

LRESULT OnEraseBkgnd(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PaintPanel(hwnd);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT OnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The command id alone decides; lParam is not looked at.
  // clang-format off
  switch (wParam) {
    case IDM_CONFIGURE:     return DoConfigure(hwnd);
    case IDM_ALARMSETTINGS: return DoAlarmSettings(hwnd);
    case IDM_TURNOFFALARM:  return DoTurnOffAlarm(hwnd);
    case IDM_HELPCONTENTS:  return DoHelpContents(hwnd, msg, wParam, lParam);
    case IDM_EXIT:          return DoExit(hwnd);
    case IDM_ABOUT:         return DoAbout(hwnd);
    case IDM_CALIBRATE:     return DoCalibrate(hwnd);
    case IDM_STARTATLOGIN:  return DoStartAtLogin(hwnd);
    case IDM_CELSIUS:       return DoCelsius(hwnd);
    default:                return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  // clang-format on
}

LRESULT OnInitMenuPopup(HWND hwnd) {
  CheckMenuItems(hwnd);
  return 0;
}

LRESULT OnJoyMove(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  int16_t htovalue[3];
  // Without a usable calibration the cells show stars and the alarm is
  // left as it was.
  const bool measured = ProcessSample(lParam, htovalue);
  DrawReadout(hwnd, htovalue);
  if (measured) CheckAlarms(ProgramAlarmEffects(hwnd));
  // Every sample puts off the moment the sensor counts as silent.
  SetTimer(hwnd, kSilenceTimer, kSilenceMs, nullptr);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT OnTimer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (wParam == kSilenceTimer) {
    // The alarm stays as it was; only the readout stops claiming a value.
    KillTimer(hwnd, kSilenceTimer);
    DrawNoReading(hwnd);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // clang-format off
  switch (msg) {
    case WM_CREATE:        return OnCreate(hwnd, msg, wParam, lParam);
    case WM_DESTROY:       return OnDestroy();
    case WM_ERASEBKGND:    return OnEraseBkgnd(hwnd, msg, wParam, lParam);
    case WM_COMMAND:       return OnCommand(hwnd, msg, wParam, lParam);
    case MM_JOY1MOVE:      return OnJoyMove(hwnd, msg, wParam, lParam);
    case WM_TIMER:         return OnTimer(hwnd, msg, wParam, lParam);
    case WM_INITMENUPOPUP: return OnInitMenuPopup(hwnd);
    default:               return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  // clang-format on
}
