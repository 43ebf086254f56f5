// The calibration dialogs' one procedure: OK and Cancel end the dialog with
// TRUE and FALSE, Help opens the calibration topic. The sequence of the
// three dialogs is the Calibrate command's.
#include "shell/dialog_buttons.h"
#include "shell/dialogs.h"
#include "shell/resource_ids.h"

namespace {

BOOL OnCommand(HWND hdlg, WPARAM id) {
  switch (id) {
    case kOkButton:
      CloseDialog(hdlg, TRUE);
      return TRUE;
    case kCancelButton:
      CloseDialog(hdlg, FALSE);
      return TRUE;
    case kHelpButton:
      ShowDialogHelp(hdlg, kHelpCalibration);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

BOOL CALLBACK Calibrate(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
  // clang-format off
  switch (msg) {
    case WM_INITDIALOG: return TRUE;  // nothing to fill in; the focus goes to OK
    case WM_COMMAND:    return OnCommand(hdlg, wParam);
    default:            return FALSE;
  }
  // clang-format on
}
