// The Qt application under USER and GDI. The entry point makes it from the
// real command line; a test (or any caller of a window service before that)
// gets one made on demand. Not for the program.
#pragma once

namespace win16 {

// Makes the Qt application from a command line that outlives it, after
// the settings that must precede it: whole HiDPI factors, so the client
// area scales by 2 or 3 and stays crisp, and no quitting behind the
// program's back. Does nothing if an application exists.
void CreateApplication(int& argc, char** argv);

// The same with an empty command line, if there is no application yet.
// Safe to call any number of times.
void EnsureApplication();

}  // namespace win16
