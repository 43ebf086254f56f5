// The About box: the program's name and version, closed by OK alone.
#include "shell/dialog_commands.h"
#include "shell/dialogs.h"

BOOL CALLBACK About(HWND hdlg, UINT msg, WPARAM wParam, LPARAM) {
  // clang-format off
  switch (msg) {
    case WM_INITDIALOG: return TRUE;  // the focus goes to OK
    case WM_COMMAND:    return OnNoticeCommand(hdlg, wParam);
    default:            return FALSE;
  }
  // clang-format on
}
