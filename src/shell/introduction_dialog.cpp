// The welcome notice: the program needs its port interface; closed by OK
// alone. It opens during window creation, before the settings and cues are
// loaded, so its OK is always silent.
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

BOOL CALLBACK Introduction(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
  // clang-format off
  switch (msg) {
    case WM_INITDIALOG: return TRUE;  // the focus goes to OK
    case WM_COMMAND:    return OnCommand(hdlg, wParam);
    default:            return FALSE;
  }
  // clang-format on
}
