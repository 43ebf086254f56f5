// The About box: the program's name and version, closed by OK alone.
#include "platform/cues.h"
#include "shell/dialogs.h"
#include "shell/resource_ids.h"

namespace {

BOOL OnCommand(HWND hdlg, WPARAM id) {
  // Escape comes as Cancel, which a notice does not have: it stays open.
  if (id != kOkButton) return FALSE;
  PlayCue(3);
  EndDialog(hdlg, TRUE);
  return TRUE;
}

}  // namespace

BOOL CALLBACK About(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
  // clang-format off
  switch (msg) {
    case WM_INITDIALOG: return TRUE;  // the focus goes to OK
    case WM_COMMAND:    return OnCommand(hdlg, wParam);
    default:            return FALSE;
  }
  // clang-format on
}
