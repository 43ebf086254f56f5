#include "shell/dialog_buttons.h"

#include "platform/cues.h"
#include "shell/help_path.h"
#include "shell/resource_ids.h"

void CloseDialog(HWND hdlg, int result) {
  // Synchronous: the dialog stays on the screen until the click has played.
  PlayCue(3);
  EndDialog(hdlg, result);
}

void ShowDialogHelp(HWND hdlg, DWORD context) {
  PlayCue(3);
  WinHelp(hdlg, szHelpFileName, HELP_CONTEXT, context);
}

BOOL OnNoticeCommand(HWND hdlg, WPARAM id) {
  if (id != kOkButton) return FALSE;
  CloseDialog(hdlg, TRUE);
  return TRUE;
}
