// Implements the watcher of shown dialogs (dialog_shown.h).
#include "win16/user/dialog/dialog_shown.h"

#include <utility>

namespace win16 {

namespace {

std::function<void(HWND)>& Watcher() {
  static std::function<void(HWND)> watcher;
  return watcher;
}

}  // namespace

void AnnounceDialogShown(HWND hdlg) {
  if (Watcher()) Watcher()(hdlg);
}

void WatchShownDialogs(std::function<void(HWND)> watcher) { Watcher() = std::move(watcher); }

}  // namespace win16
