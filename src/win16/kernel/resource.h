// KERNEL resources: the program's compiled resources, found by name and type.
// The calls with balance rules take the caller's place in the source, which
// the caller never passes: a broken rule is reported there.
#pragma once

#include "win16/source_location.h"

#include "win16/types.h"

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)

// Copies string uID into lpBuffer, at most nBufferMax - 1 bytes and a zero;
// returns the bytes copied, 0 (and an empty buffer) when there is no such string.
int LoadString(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int nBufferMax);
// Name and type: MAKEINTRESOURCE numbers, strings (any case) or "#nnn".
HRSRC FindResource(HINSTANCE hInstance, LPCSTR lpName, LPCSTR lpType);
// The same handle each time for one resource; every load needs a FreeResource.
HGLOBAL LoadResource(HINSTANCE hInstance, HRSRC hResInfo,
                     win16::SourceLocation where = win16::SourceLocation::current());
// The resource's first byte, valid until the matching GlobalUnlock. Read only.
void* LockResource(HGLOBAL hResData,
                   win16::SourceLocation where = win16::SourceLocation::current());
// Nonzero while the resource stays locked, FALSE once the last lock is gone.
BOOL GlobalUnlock(HGLOBAL hMem, win16::SourceLocation where = win16::SourceLocation::current());
// FALSE on success, as on the original platform.
BOOL FreeResource(HGLOBAL hResData, win16::SourceLocation where = win16::SourceLocation::current());
