// Implements FollowMinimized.
#include "win16/user/dialog/minimize_together.h"

#include <QWidget>
#include <vector>

#include "win16/user/dialog/dialog.h"
#include "win16/user/dialog/dialog_widget.h"
#include "win16/user/top_level.h"

namespace win16 {

namespace {

// Set while the family is being brought into one state, so the members'
// own state changes do not start it again.
bool following = false;

// The window at the root of `hwnd`'s owners: the handle that owns no open
// dialog's owner in turn.
HWND RootOwner(HWND hwnd) {
  while (Dialog* dialog = LiveDialog(hwnd)) {
    if (dialog->owner == nullptr) break;
    hwnd = dialog->owner;
  }
  return hwnd;
}

// The root and the open dialogs it owns, directly or through one another;
// only those on the desktop: a hidden owner is not shown by a restore.
std::vector<QWidget*> Family(HWND root) {
  std::vector<HWND> owners{root};
  std::vector<QWidget*> members;
  if (QWidget* top = TopLevelOf(root); top != nullptr && top->isVisible()) members.push_back(top);
  for (Dialog* dialog : OpenDialogList()) {
    bool owned = false;
    for (HWND owner : owners) owned = owned || dialog->owner == owner;
    if (!owned) continue;
    owners.push_back(dialog->handle);
    if (dialog->widget->isVisible() && !dialog->ended) members.push_back(dialog->widget.get());
  }
  return members;
}

}  // namespace

void FollowMinimized(HWND hwnd, bool minimized) {
  if (following) return;
  const HWND root = RootOwner(hwnd);
  const std::vector<QWidget*> members = Family(root);
  if (members.size() < 2) return;
  following = true;
  for (QWidget* member : members) {
    if (member->isMinimized() == minimized) continue;
    if (minimized) {
      member->showMinimized();
    } else {
      member->showNormal();
    }
  }
  if (!minimized) BringOwnedDialogsForward(root);
  following = false;
}

}  // namespace win16
