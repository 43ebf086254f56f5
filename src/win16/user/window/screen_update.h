// For stand-in services about to hold the GUI thread for a while (a sound
// played synchronously): what the program drew since the loop last ran is
// normally shown at the loop's next turn, which would then come too late,
// and a window the desktop uncovers meanwhile must not look dead. Not for
// the program.
#pragma once

#include <functional>

namespace win16 {

// Paints every changed part of every window surface on the screen now.
// Runs no window procedure and dispatches no message.
void ShowChangedSurfacesNow();

// Runs `work` on a thread of its own and returns when it has finished. The
// calling (GUI) thread meanwhile keeps the windows alive on the screen
// without running any of the program: a part the desktop uncovers is shown
// again from the window's surface, and no message is handled. What the
// desktop asked of a window meanwhile (its own repaint, a close) reaches it
// once the work is done, as if it had waited in the queue. Off the GUI
// thread, or inside another hold, `work` simply runs on the caller's thread.
void HoldThreadWhile(const std::function<void()>& work);

}  // namespace win16
