// The stand-in's own view of the program's message queue, for services that
// post on their own (the joystick capture). Not for the program.
#pragma once

#include "win16/types.h"

namespace win16 {

// How many messages `msg` for `hwnd` wait in the queue right now.
// Thread-safe; cheap enough to call before every post.
int PendingMessageCount(HWND hwnd, UINT msg);

// Posts `msg` for `hwnd` unless `cap` of them wait already, and gives those
// that wait the new wParam, lParam and time: whichever is handled next
// carries the latest, never a stale one. One lock and one pass over the
// queue, and no wake-up when the poster is the thread that takes the
// messages.
void PostLatestMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int cap);

}  // namespace win16
