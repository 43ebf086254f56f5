// The program's instance handle, set by InitInstance before the window is made.
#pragma once

#include "win16/types.h"

extern HINSTANCE hInst;  // the program's instance, for resources and dialogs
