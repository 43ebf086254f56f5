// The Alarm settings dialog: the alarm on or off, wave cues or beeps, the
// window brought forward at each level, the repeated Level 2 alarm. OK takes
// the choices over and stores all but the on/off one, which lasts one run.
#include "core/monitor_state.h"
#include "platform/settings.h"
#include "res/resource_ids.h"
#include "shell/dialog_commands.h"
#include "shell/dialogs.h"
#include "shell/help_path.h"

namespace {

BOOL OnInitDialog(HWND hdlg) {
  CheckRadioButton(hdlg, IDC_ENABLE, IDC_DISABLE, DisableAlarm == 1 ? IDC_DISABLE : IDC_ENABLE);
  // A flag's value is its box's check state (the settings file may hold
  // another value than 0 or 1; the box shows what the platform makes of it).
  CheckDlgButton(hdlg, IDC_WAVE, static_cast<WORD>(UseWaveFile));
  CheckDlgButton(hdlg, IDC_INTLEVEL1, static_cast<WORD>(AlertLow));
  CheckDlgButton(hdlg, IDC_INTLEVEL2, static_cast<WORD>(AlertHigh));
  CheckDlgButton(hdlg, IDC_CONTINUOUS, static_cast<WORD>(Continuous));
  return TRUE;  // the focus goes to OK, the first tab stop
}

int16_t Checked(HWND hdlg, int id) { return static_cast<int16_t>(IsDlgButtonChecked(hdlg, id)); }

void OnOk(HWND hdlg) {
  DisableAlarm = Checked(hdlg, IDC_DISABLE);
  UseWaveFile = Checked(hdlg, IDC_WAVE);
  AlertLow = Checked(hdlg, IDC_INTLEVEL1);
  AlertHigh = Checked(hdlg, IDC_INTLEVEL2);
  Continuous = Checked(hdlg, IDC_CONTINUOUS);
  WriteProfileInt(szSettings, szWave, UseWaveFile);
  WriteProfileInt(szSettings, szIntLevel1, AlertLow);
  WriteProfileInt(szSettings, szIntLevel2, AlertHigh);
  WriteProfileInt(szSettings, szContinuous, Continuous);
  // After the new UseWaveFile: switching wave cues on is heard at once.
  CloseDialog(hdlg, TRUE);
}

}  // namespace

BOOL CALLBACK Settings(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
  // clang-format off
  switch (msg) {
    case WM_INITDIALOG: return OnInitDialog(hdlg);
    case WM_COMMAND:    return OnOkCancelHelp(hdlg, wParam, OnOk, kHelpAlarmSettings);
    default:            return FALSE;
  }
  // clang-format on
}
