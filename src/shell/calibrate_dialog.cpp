// The calibration dialogs' one procedure: OK and Cancel end the dialog with
// TRUE and FALSE, Help opens the calibration topic. The sequence of the
// three dialogs is the Calibrate command's.
#include "platform/cues.h"
#include "shell/dialogs.h"
#include "shell/help_path.h"
#include "shell/resource_ids.h"

namespace {

BOOL OnCommand(HWND hdlg, WPARAM id) {
  switch (id) {
    case kOkButton:
      PlayCue(3);
      EndDialog(hdlg, TRUE);
      return TRUE;
    case kCancelButton:
      PlayCue(3);
      EndDialog(hdlg, FALSE);
      return TRUE;
    case kHelpButton:
      PlayCue(3);
      WinHelp(hdlg, szHelpFileName, HELP_CONTEXT, kHelpCalibration);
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
