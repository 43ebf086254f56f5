// The program's frame: entry point, window class, main window and its
// window procedure.
#pragma once

#include "win16/windows.h"
#include "win16/winmain.h"

// The main window from its creation to its destruction; null otherwise.
extern HWND hWndMain;

// Registers the main window's class.
BOOL InitThermeon(HINSTANCE hInstance);
// Creates and shows the main window, then loads the settings and the cues.
BOOL InitInstance(HINSTANCE hInstance, int cmdShow);
LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
