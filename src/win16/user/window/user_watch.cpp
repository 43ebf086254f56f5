/*
 * Keeps one unowned watcher pointer; setting replaces it, null clears it.
 */
#include "win16/user/window/user_watch.h"

namespace win16 {

namespace {
UserWatcher* watcher = nullptr;
}

void SetUserWatcher(UserWatcher* w) { watcher = w; }

UserWatcher* CurrentUserWatcher() { return watcher; }

}  // namespace win16
