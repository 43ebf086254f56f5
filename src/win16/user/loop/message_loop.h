// USER's loop room: GetMessage, DispatchMessage and the modal loops, and the
// close a signal asks for (this folder). It takes from the windows' queue
// and timers (win16/user/window/) and includes nothing of the rooms above.
// Nested message loops for the stand-in's modal windows (dialog boxes,
// message boxes): they pump the program's one queue exactly as its own
// loop does, so samples keep flowing while they are open. Not for the
// program.
#pragma once

#include "win16/user/user.h"

namespace win16 {

// Gets, translates and dispatches messages until `done` turns true (checked
// after every message and every batch of Qt events) or WM_QUIT arrives.
// A quit is put back for the loop outside, as the original platform's modal
// loops do, and the result is then false; so it is when a signal asks the
// program to close (close_signals.h).
bool RunModalLoop(const bool& done);

}  // namespace win16
