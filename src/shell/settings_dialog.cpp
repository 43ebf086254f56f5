// The Alarm settings dialog: the alarm on or off, wave cues or beeps, the
// window brought forward at each level, the repeated Level 2 alarm. OK takes
// the choices over and stores all but the on/off one, which lasts one run.
#include "core/monitor_state.h"
#include "platform/settings.h"
#include "shell/dialog_buttons.h"
#include "shell/dialogs.h"
#include "shell/resource_ids.h"

namespace {

BOOL OnInitDialog(HWND hdlg) {
  CheckRadioButton(hdlg, kEnableRadio, kDisableRadio,
                   DisableAlarm == 1 ? kDisableRadio : kEnableRadio);
  // A flag's value is its box's check state (the settings file may hold
  // another value than 0 or 1; the box shows what the platform makes of it).
  CheckDlgButton(hdlg, kWaveCheck, static_cast<WORD>(UseWaveFile));
  CheckDlgButton(hdlg, kInterruptLevel1Check, static_cast<WORD>(AlertLow));
  CheckDlgButton(hdlg, kInterruptLevel2Check, static_cast<WORD>(AlertHigh));
  CheckDlgButton(hdlg, kContinuousCheck, static_cast<WORD>(Continuous));
  return TRUE;  // the focus goes to OK, the first tab stop
}

int16_t Checked(HWND hdlg, int id) { return static_cast<int16_t>(IsDlgButtonChecked(hdlg, id)); }

void OnOk(HWND hdlg) {
  DisableAlarm = Checked(hdlg, kDisableRadio);
  UseWaveFile = Checked(hdlg, kWaveCheck);
  AlertLow = Checked(hdlg, kInterruptLevel1Check);
  AlertHigh = Checked(hdlg, kInterruptLevel2Check);
  Continuous = Checked(hdlg, kContinuousCheck);
  WriteProfileInt(szSettings, szWave, UseWaveFile);
  WriteProfileInt(szSettings, szIntLevel1, AlertLow);
  WriteProfileInt(szSettings, szIntLevel2, AlertHigh);
  WriteProfileInt(szSettings, szContinuous, Continuous);
  // After the new UseWaveFile: switching wave cues on is heard at once.
  CloseDialog(hdlg, TRUE);
}

BOOL OnCommand(HWND hdlg, WPARAM id) {
  switch (id) {
    case kOkButton:
      OnOk(hdlg);
      return TRUE;
    case kCancelButton:
      CloseDialog(hdlg, FALSE);
      return TRUE;
    case kHelpButton:
      ShowDialogHelp(hdlg, kHelpAlarmSettings);
      return TRUE;
    default:
      // The radio buttons' and check boxes' clicks among them.
      return FALSE;
  }
}

}  // namespace

BOOL CALLBACK Settings(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
  // clang-format off
  switch (msg) {
    case WM_INITDIALOG: return OnInitDialog(hdlg);
    case WM_COMMAND:    return OnCommand(hdlg, wParam);
    default:            return FALSE;
  }
  // clang-format on
}
