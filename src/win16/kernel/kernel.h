// KERNEL: the module's file name, string helpers and procedure instances,
// as far as this program uses them.
#pragma once

#include "win16/source_location.h"

#include "win16/types.h"

// The full path of the running executable, cut to `nSize` bytes with its
// terminating zero; the result is the number of characters stored.
int GetModuleFileName(HINSTANCE hInstance, LPSTR lpFilename, int nSize);
// Appends `lpString2` and its terminating zero to `lpString1`.
LPSTR lstrcat(LPSTR lpString1, LPCSTR lpString2);

// A procedure instance for a dialog procedure, released after the dialog.
DLGPROC MakeProcInstance(DLGPROC lpProc, HINSTANCE hInstance);
void FreeProcInstance(DLGPROC lpProc,
                      win16::SourceLocation where = win16::SourceLocation::current());
