// The Qt application under USER, GDI, MMSYSTEM and the 3-D controls, made
// on demand by the first service that needs it and never torn down. Not
// for the program.
#pragma once

namespace win16 {

// The program's name as Qt, the desktop and the one-copy lock know it,
// whatever the executable or a launcher calls itself.
inline constexpr char kProgramName[] = "thermeon";

// Makes the Qt application if there is none yet, from the program's name
// alone: the program takes no command line, so nothing a user types after
// it reaches Qt. Qt's settings still come from its environment variables,
// but the scale factors only as whole ones (scale_factor.h). Safe to call
// any number of times.
void EnsureApplication();

// Called once the program's loop has ended: every window the program
// destroyed is deleted now, while the desktop connection they were made on
// is whole, not by Qt's own clean-up at exit, after it (which crashes).
void EndApplication();

// True on the application's (GUI) thread, the one thread that runs Qt's
// events; false before there is an application.
bool OnGuiThread();

}  // namespace win16
