// The welcome notice: the program needs its port interface; closed by OK
// alone. It opens during window creation, before the settings and cues are
// loaded, so its OK is always silent.
#include "shell/dialog_commands.h"
#include "shell/dialogs.h"

BOOL CALLBACK Introduction(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
  // clang-format off
  switch (msg) {
    case WM_INITDIALOG: return TRUE;  // the focus goes to OK
    case WM_COMMAND:    return OnNoticeCommand(hdlg, wParam);
    default:            return FALSE;
  }
  // clang-format on
}
