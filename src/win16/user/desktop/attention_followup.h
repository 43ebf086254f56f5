// What SetActiveWindow does after asking the desktop to bring a window
// forward. GUI thread only. Internal to USER.
#pragma once

#include "win16/types.h"

class QWidget;

namespace win16 {

// Takes the notice set for `hwnd` (attention.h). If `comes_forward` (the
// window's frame, or the dialog it owns) has not become active once the
// desktop has had time to bring it, sends the notice
// as a desktop notification, unless the very same notice is already
// showing and the window has not been active since. Nothing is sent when
// there is no notice.
void FollowAttentionRequest(HWND hwnd, QWidget* frame, QWidget* comes_forward);

}  // namespace win16
