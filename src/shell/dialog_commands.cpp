/*
 * Maps a button's control id to its action for the dialog procedures, which return the BOOL result
 * as their own answer to WM_COMMAND.
 */
#include "shell/dialog_commands.h"

#include "platform/cues.h"
#include "res/resource_ids.h"
#include "shell/help_path.h"

void CloseDialog(HWND hdlg, int result) {
  // Synchronous: the dialog stays on the screen until the click has played.
  PlayCue(3);
  EndDialog(hdlg, result);
}

void ShowDialogHelp(HWND hdlg, DWORD context) {
  PlayCue(3);
  WinHelp(hdlg, szHelpFileName, HELP_CONTEXT, context);
}

BOOL OnOkCancelHelp(HWND hdlg, WPARAM id, void (*onOk)(HWND hdlg), DWORD helpContext) {
  switch (id) {
    case IDOK:
      // Closing is left to onOk, so the levels dialog can refuse its entries and stay open; the
      // command still counts as handled.
      onOk(hdlg);
      return TRUE;
    case IDCANCEL:
      CloseDialog(hdlg, FALSE);
      return TRUE;
    case IDHELP:
      ShowDialogHelp(hdlg, helpContext);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL OnNoticeCommand(HWND hdlg, WPARAM id) {
  if (id != IDOK) return FALSE;
  CloseDialog(hdlg, TRUE);
  return TRUE;
}
