// The help file's path, built once at start-up beside the program's module.
#pragma once

// The help file path every help request passes; empty until start-up fills it.
extern char szHelpFileName[129];

// Fills `szFileName` (at least 129 bytes) with the help file's path: the
// module's directory and "thermeon.hlp", or the directory and "?" when the
// two would not fit together.
void MakeHelpPathName(char* szFileName);
