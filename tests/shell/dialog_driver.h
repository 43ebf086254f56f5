// Works the program's dialogs as a user would, with real key events to the
// focused control, from inside the dialog's own loop (ProgramHost::OnDialog).
#pragma once

#include <string>

#include "support/win16/dialog_test.h"
#include "win16/windows.h"

namespace dialogs {

// One key (a Qt::Key) to the dialog's focused control.
void Key(HWND hdlg, int key, int modifiers = 0);
// Text typed into the focused control.
void Type(HWND hdlg, const char* text);
// Tabs to control `id` (in tab order, as the user would), replaces its
// whole text with `text` from the keyboard, and returns false when Tab
// never reaches it.
bool Enter(HWND hdlg, int id, const char* text);
// Tabs to control `id`; false when Tab never reaches it.
bool TabTo(HWND hdlg, int id);

// Open and not ended: EndDialog has not been called for it.
bool IsOpen(HWND hdlg);
// What the dialog shows now.
std::string Text(HWND hdlg, int id);
bool Checked(HWND hdlg, int id);
int FocusedId(HWND hdlg);

// The template name DialogFacts gives dialog `idd`: "#101".
inline std::string TemplateName(int idd) { return "#" + std::to_string(idd); }

}  // namespace dialogs
