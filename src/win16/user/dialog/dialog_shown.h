// Tells the tests' watchers (dialog_test.h) that a dialog is up. Internal
// to USER.
#pragma once

#include "win16/types.h"

namespace win16 {

// Called inside the dialog's loop, once it is on the screen.
void AnnounceDialogShown(HWND hdlg);

}  // namespace win16
