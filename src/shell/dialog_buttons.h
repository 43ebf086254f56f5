// What every dialog's OK, Cancel and Help buttons have in common: the click
// of cue 3 first, then the action it acknowledges.
#pragma once

#include "win16/windows.h"

// Plays cue 3, then ends the dialog with `result`.
void CloseDialog(HWND hdlg, int result);
// Plays cue 3, then opens help at `context` with the dialog as owner; the
// dialog stays open.
void ShowDialogHelp(HWND hdlg, DWORD context);
// A notice's commands: OK closes it; anything else, Escape's Cancel among
// them, leaves it open. The result is whether the command was handled.
BOOL OnNoticeCommand(HWND hdlg, WPARAM id);
