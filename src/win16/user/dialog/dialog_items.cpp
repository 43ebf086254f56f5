// Implements SetDlgItemInt, GetDlgItemInt, CheckRadioButton, CheckDlgButton
// and IsDlgButtonChecked.
//
// GetDlgItemInt reads the numbers of dialog_number.h.
#include <QLineEdit>
#include <string>

#include "win16/user/dialog/dialog.h"
#include "win16/user/dialog/dialog_controls.h"
#include "win16/user/dialog/dialog_number.h"

// A dialog that is not live or an unknown id leaves everything as it was. With uValue 0xFFFF the
// text becomes "-1" when bSigned is set and "65535" when it is not.
void SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  win16::Dialog* dialog = win16::LiveDialog(hDlg);
  win16::DialogControl* control = dialog ? win16::FindControl(*dialog, nIDDlgItem) : nullptr;
  if (control == nullptr) return;
  // A 16-bit value, as the original platform's UINT was.
  const long value = bSigned ? static_cast<long>(static_cast<int16_t>(uValue))
                             : static_cast<long>(static_cast<uint16_t>(uValue));
  win16::SetControlText(*control, std::to_string(value));
}

// Zero comes back both for a failed read and for an entry of 0, so *lpTranslated is what tells the
// two apart.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  // Cleared before anything can fail, so the early returns below need not touch it.
  if (lpTranslated != nullptr) *lpTranslated = FALSE;
  win16::Dialog* dialog = win16::LiveDialog(hDlg);
  win16::DialogControl* control = dialog ? win16::FindControl(*dialog, nIDDlgItem) : nullptr;
  if (control == nullptr) return 0;
  long value = 0;
  if (!win16::ParseDialogNumber(win16::ControlText(*control), bSigned != FALSE, &value)) return 0;
  if (lpTranslated != nullptr) *lpTranslated = TRUE;
  // A negative number wraps round into the unsigned return type; a caller that passed bSigned has
  // to convert it back.
  return static_cast<UINT>(value);
}

// Goes by id, both ends included, and not by WS_GROUP. An nIDCheckButton outside the range clears
// every button in it.
void CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  win16::Dialog* dialog = win16::LiveDialog(hDlg);
  if (dialog == nullptr) return;
  for (win16::DialogControl& control : dialog->controls) {
    if (control.id < nIDFirstButton || control.id > nIDLastButton) continue;
    win16::SetControlChecked(control, control.id == nIDCheckButton);
  }
}

void CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  win16::Dialog* dialog = win16::LiveDialog(hDlg);
  win16::DialogControl* control = dialog ? win16::FindControl(*dialog, nIDButton) : nullptr;
  // A two-state box shows BST_CHECKED as checked; 0 and any other value
  // leave it clear.
  if (control != nullptr) win16::SetControlChecked(*control, uCheck == BST_CHECKED);
}

// A missing dialog or control reads the same as a clear button.
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  win16::Dialog* dialog = win16::LiveDialog(hDlg);
  win16::DialogControl* control = dialog ? win16::FindControl(*dialog, nIDButton) : nullptr;
  return control != nullptr && win16::IsControlChecked(*control) ? BST_CHECKED : BST_UNCHECKED;
}
