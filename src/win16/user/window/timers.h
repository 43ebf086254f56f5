// The timers behind SetTimer and KillTimer, as USER's message loop sees
// them. GUI thread only. Internal to USER.
#pragma once

#include "win16/user/user.h"
#include "win16/user/window/posted_queue.h"

namespace win16 {

// Like the original platform's, a timer's message is made only when the
// loop finds nothing else to do, and at most one per timer waits at a time.
// Takes a due timer the filter admits as a WM_TIMER message.
bool TakeDueTimer(const MessageFilter& filter, DWORD time, MSG* out);

// The timer procedure of timer `id` of `hwnd`, or null for a plain WM_TIMER.
TIMERPROC FindTimerProc(HWND hwnd, UINT id);

// A destroyed window's timers go with it.
void KillWindowTimers(HWND hwnd);

}  // namespace win16
