// The monitor running inside a benchmark's own process, so a benchmark can
// post to and call its main window directly.
#pragma once

#include "win16/windows.h"

namespace bench {

// Starts the monitor once per process (resources, class, window shown, the
// welcome notice answered) on the scripted joystick, which reports no
// position of its own: the benchmark sends the samples. Gives the main
// window; aborts when the monitor does not start.
HWND StartMonitor();

}  // namespace bench
