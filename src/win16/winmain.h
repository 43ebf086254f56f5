// The program's entry point, called by the stand-in's main() once the
// desktop connection, the single-instance lock and the program's resources
// are in place. The program defines it.
#pragma once

#include "win16/types.h"

// hPrevInstance is nonzero when another copy already runs for this user;
// the command line holds the arguments after the program name. The result
// is the process's exit code.
int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);
