// The Qt application under USER and GDI. The entry point makes it from the
// real command line; a test (or any caller of a window service before that)
// gets one made on demand. Not for the program.
#pragma once

namespace win16 {

// Settings that must be in place before the Qt application exists: whole
// HiDPI factors, so the client area scales by 2 or 3 and stays crisp.
void PrepareApplication();

// Makes the Qt application if there is none yet (with an empty command
// line), after PrepareApplication. Safe to call any number of times.
void EnsureApplication();

}  // namespace win16
