// The keyboard of a dialog box: Enter gives the default push button's id
// (a focused push button's own), Escape IDCANCEL, Tab and Shift+Tab go
// through the tab stops in template order, the arrow keys through the
// focused control's group, and a mnemonic presses its control. Internal to
// USER.
#pragma once

#include <QKeyEvent>

#include "win16/user/dialog/dialog.h"

namespace win16 {

// Whether the dialog takes this key from the focused control (`focused`
// may be null). Asked before Qt's own shortcuts, so no mnemonic of Qt's
// acts behind the dialog's back.
bool DialogWantsKey(const Dialog& dialog, const QWidget* focused, const QKeyEvent& key);

// Handles such a key; true when it was the dialog's.
bool HandleDialogKey(Dialog& dialog, QWidget* focused, const QKeyEvent& key);

// Moves the focus to the next (or previous) tab stop, wrapping around.
void MoveToTabStop(Dialog& dialog, bool next);

// Puts the focus on the first tab stop that can take it.
void FocusFirstTabStop(Dialog& dialog);

// Whether `control` can take the focus now: one that takes it at all,
// shown and enabled.
bool CanTakeFocus(const DialogControl& control);

// Gives `control` the focus; a push button then shows as the default one.
void FocusControl(Dialog& dialog, DialogControl& control);

}  // namespace win16
