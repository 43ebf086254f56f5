// The Temperature levels dialog: shows the three levels, and takes new ones
// only in strict order, Level 2 above Level 1 above Normal, in the unit the
// monitor shows. The command that opens it stores the levels afterwards,
// whatever the outcome, in degrees Fahrenheit.
#include <cstdint>
#include <optional>

#include "core/monitor_state.h"
#include "core/temperature_units.h"
#include "platform/cues.h"
#include "res/resource_ids.h"
#include "shell/dialog_commands.h"
#include "shell/dialogs.h"
#include "shell/help_path.h"
#include "win16/user/screen_reader.h"

namespace {

// The platform's UINT was 16 bits wide: a level goes out as its low word,
// shown unsigned (-1 as 65535), and comes back as a 16-bit signed value
// (65535 as -1).
UINT AsDialogValue(int16_t level) { return static_cast<WORD>(level); }
int16_t FromDialogValue(UINT value) { return static_cast<int16_t>(static_cast<WORD>(value)); }

// A level as the dialog shows it: in degrees Celsius while the monitor
// shows them, as a 16-bit value.
int16_t Shown(int16_t level) { return static_cast<int16_t>(ShownLevel(level)); }

// The Fahrenheit level to keep for an entry: the level itself while its
// entry still shows it (a level typed in Fahrenheit is not nudged by a trip
// through Celsius), else the entry's Fahrenheit level; nullopt when that is
// beyond what the settings file can hold.
std::optional<int16_t> LevelFor(int16_t entry, int16_t level) {
  if (entry == Shown(level)) return level;
  const int fahrenheit = FahrenheitLevelForShown(entry);
  if (fahrenheit < INT16_MIN || fahrenheit > INT16_MAX) return std::nullopt;
  return static_cast<int16_t>(fahrenheit);
}

BOOL OnInitDialog(HWND hdlg) {
  SetDlgItemInt(hdlg, IDC_LEVEL2, AsDialogValue(Shown(Level2)), FALSE);
  SetDlgItemInt(hdlg, IDC_LEVEL1, AsDialogValue(Shown(Level1)), FALSE);
  SetDlgItemInt(hdlg, IDC_NORMAL, AsDialogValue(Shown(Normal)), FALSE);
  // The unit is the panel's legend, which a screen reader cannot read.
  win16::DescribeDlgItem(hdlg, IDC_LEVEL2, TemperatureUnit());
  win16::DescribeDlgItem(hdlg, IDC_LEVEL1, TemperatureUnit());
  win16::DescribeDlgItem(hdlg, IDC_NORMAL, TemperatureUnit());
  return TRUE;  // the focus goes to OK, the first tab stop
}

// Without the refusal cue a refusal would pass unseen and unheard: the
// system beep, and the first entry that is not above the one after it
// focused with its text selected, which a screen reader then reads out.
void ShowWhereTheOrderBreaks(HWND hdlg, int id) {
  MessageBeep(MB_OK);
  SetFocus(GetDlgItem(hdlg, id));
  SendDlgItemMessage(hdlg, id, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

void OnOk(HWND hdlg) {
  const int16_t TempL2 = FromDialogValue(GetDlgItemInt(hdlg, IDC_LEVEL2, nullptr, FALSE));
  const int16_t TempL1 = FromDialogValue(GetDlgItemInt(hdlg, IDC_LEVEL1, nullptr, FALSE));
  const int16_t TempNormal = FromDialogValue(GetDlgItemInt(hdlg, IDC_NORMAL, nullptr, FALSE));
  // In order in either unit: a higher Celsius level is a higher Fahrenheit one.
  const std::optional<int16_t> NewL2 = LevelFor(TempL2, Level2);
  const std::optional<int16_t> NewL1 = LevelFor(TempL1, Level1);
  const std::optional<int16_t> NewNormal = LevelFor(TempNormal, Normal);
  if (TempL2 > TempL1 && TempL1 > TempNormal && NewL2 && NewL1 && NewNormal) {
    // The click plays out before the new levels take over.
    PlayCue(3);
    Level2 = *NewL2;
    Level1 = *NewL1;
    Normal = *NewNormal;
    EndDialog(hdlg, TRUE);
  } else {
    // Refused: the entries stay as typed.
    PlayCue(4);
    // In order but too far out for the file (a Celsius level beyond
    // 18186 °C): the first entry that cannot be kept.
    const int id = TempL2 <= TempL1       ? IDC_LEVEL2
                   : TempL1 <= TempNormal ? IDC_LEVEL1
                   : !NewL2               ? IDC_LEVEL2
                   : !NewL1               ? IDC_LEVEL1
                                          : IDC_NORMAL;
    if (UseWaveFile != 1) ShowWhereTheOrderBreaks(hdlg, id);
  }
}

}  // namespace

BOOL CALLBACK Configure(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
  // clang-format off
  switch (msg) {
    case WM_INITDIALOG: return OnInitDialog(hdlg);
    case WM_COMMAND:    return OnOkCancelHelp(hdlg, wParam, OnOk, kHelpConfigure);
    default:            return FALSE;
  }
  // clang-format on
}
