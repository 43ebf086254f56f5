// The calibration dialogs' one procedure: OK and Cancel end the dialog with
// TRUE and FALSE, Help opens the calibration topic. The sequence of the
// three dialogs is the Calibrate command's.
#include "shell/dialog_commands.h"
#include "shell/dialogs.h"
#include "shell/help_path.h"

namespace {

void OnOk(HWND hdlg) { CloseDialog(hdlg, TRUE); }

}  // namespace

BOOL CALLBACK Calibrate(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
  // clang-format off
  switch (msg) {
    case WM_INITDIALOG: return TRUE;  // nothing to fill in; the focus goes to OK
    case WM_COMMAND:    return OnOkCancelHelp(hdlg, wParam, OnOk, kHelpCalibration);
    default:            return FALSE;
  }
  // clang-format on
}
