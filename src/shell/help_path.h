// The help file's path, built once at start-up beside the program's module.
#pragma once

// The help file path every help request passes; empty until start-up fills it.
extern char szHelpFileName[129];
