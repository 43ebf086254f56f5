// What the OK, Cancel and Help buttons of the program's dialogs do: the
// click of cue 3 first, then the action it acknowledges.
#pragma once

#include "win16/windows.h"

// Plays cue 3, then ends the dialog with `result`.
void CloseDialog(HWND hdlg, int result);
// Plays cue 3, then opens help at `context` with the dialog as owner; the
// dialog stays open.
void ShowDialogHelp(HWND hdlg, DWORD context);
// The commands of a dialog with OK, Cancel and Help, by control id: OK
// (Enter's too) runs `onOk`, Cancel (Escape's too) closes the dialog with
// FALSE, Help shows help at `helpContext`. The result is whether the
// command was one of the three; the notifications of the dialog's other
// controls are not.
BOOL OnOkCancelHelp(HWND hdlg, WPARAM id, void (*onOk)(HWND hdlg), DWORD helpContext);
// A notice's commands: OK closes it; anything else, Escape's Cancel among
// them, leaves it open. The result is whether the command was handled.
BOOL OnNoticeCommand(HWND hdlg, WPARAM id);
