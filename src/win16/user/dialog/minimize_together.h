// A window and the dialogs it owns are minimised and restored together, as
// the original platform hid a window's owned popups with it: a modal
// dialog is never left alone on the desktop over the owner it waits on, nor
// put away without it. Whatever the window manager does with a window's
// transients, the program's windows end in one state. Internal to USER.
#pragma once

#include "win16/user/user.h"

namespace win16 {

// Called when the frame of `hwnd` (a window or an open dialog) has been
// minimised or restored, by the desktop or the program: every other
// visible member of its family (its owner at the root, and every open
// dialog that root owns) follows, and on a restore the dialogs come back
// above their owner and the innermost is made active.
void FollowMinimized(HWND hwnd, bool minimized);

}  // namespace win16
