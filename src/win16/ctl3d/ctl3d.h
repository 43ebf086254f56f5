// The 3-D controls library: gives the program's dialogs and controls their
// sunken, bevelled look.
#pragma once

#include "win16/types.h"

// Registers the program with the library. Call once at start.
BOOL Ctl3dRegister(HINSTANCE hInstance);
// Gives every dialog the program creates from now on the 3-D look.
BOOL Ctl3dAutoSubclass(HINSTANCE hInstance);
// Ends the program's use of the library; call once, at the end.
BOOL Ctl3dUnregister(HINSTANCE hInstance);
