// Windows Help: shows the program's help file at a topic, in a viewer that
// runs as a program of its own.
#pragma once

#include "win16/types.h"

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002

// HELP_CONTEXT opens `lpszHelp` at the topic mapped to context `dwData`,
// owned by `hwndMain`, and returns at once; HELP_QUIT tells the viewer the
// program no longer needs help. FALSE when the request could not be made.
BOOL WinHelp(HWND hwndMain, LPCSTR lpszHelp, UINT uCommand, DWORD dwData);
