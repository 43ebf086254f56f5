// Tells a watcher that a dialog is up: the tests' view of dialogs
// installs one. The monitor itself installs none. Internal to the stand-in.
#pragma once

#include <functional>

#include "win16/types.h"

namespace win16 {

// Called inside the dialog's loop, once it is on the screen.
void AnnounceDialogShown(HWND hdlg);

// Called with every dialog as it is announced; null (the default) to stop.
void WatchShownDialogs(std::function<void(HWND)> watcher);

}  // namespace win16
