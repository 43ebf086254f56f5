// KERNEL private profile (initialization) files.
#pragma once

#include "win16/types.h"

UINT GetPrivateProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault, LPCSTR lpszFilename);
// Also TRUE when the edit would leave the text unchanged; the file is then not rewritten.
BOOL WritePrivateProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszString,
                               LPCSTR lpszFilename);
