// The stand-in's own view of the program's message queue, for services that
// post on their own (the joystick capture). Not for the program.
#pragma once

#include "win16/types.h"

namespace win16 {

// How many messages `msg` for `hwnd` wait in the queue right now.
// Thread-safe; cheap enough to call before every post.
int PendingMessageCount(HWND hwnd, UINT msg);

}  // namespace win16
