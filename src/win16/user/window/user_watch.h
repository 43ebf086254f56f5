// What USER tells a watcher of its windows: the tests' view
// (tests/support/win16/user_test.h) installs one to follow message boxes
// and attention requests. The monitor itself installs none, so a running
// program keeps no record of either.
// Internal to the stand-in.
#pragma once

#include "win16/user/user.h"

class QMessageBox;

namespace win16 {

class UserWatcher {
 public:
  virtual ~UserWatcher() = default;
  // `box` is on the screen for `owner`, asked for with `type`; its modal
  // loop starts next.
  virtual void MessageBoxShown(QMessageBox* box, HWND owner, UINT type) = 0;
  // `box` has been answered (or its loop ended by a quit) and goes next.
  virtual void MessageBoxClosing(QMessageBox* box) = 0;
  // SetActiveWindow could not make `hwnd` active at once and asked the
  // desktop for the user's attention instead.
  virtual void AttentionRequested(HWND hwnd) = 0;
  // A wait to see whether `hwnd` came forward, before a notification is
  // sent in its place (attention.h), has begun; and has ended, decided.
  virtual void AttentionFollowUpBegun(HWND hwnd) = 0;
  virtual void AttentionFollowUpEnded(HWND hwnd) = 0;
};

// The watcher, or null (the default). Set before any window is made.
void SetUserWatcher(UserWatcher* watcher);
UserWatcher* CurrentUserWatcher();

}  // namespace win16
