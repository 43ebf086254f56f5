// The joystick service: capture of joystick 1 for a window, which then gets
// MM_JOY1MOVE at every poll.
#pragma once

#include "win16/types.h"

#define JOYSTICKID1 0
#define MM_JOY1MOVE 0x3A0

#define JOYERR_NOERROR 0
#define JOYERR_PARMS 165
#define JOYERR_NOCANDO 166
#define JOYERR_UNPLUGGED 167

// Starts posting MM_JOY1MOVE to hwnd (X in the low word of lParam, Y in the
// high word, each 0..65535; the buttons in wParam) at every poll, whether or
// not the position changed unless fChanged. Period 0 asks for the shortest
// period. Returns JOYERR_NOERROR, or nonzero: JOYERR_UNPLUGGED when there is
// no sensor to capture, JOYERR_NOCANDO while joystick 1 is already
// captured, JOYERR_PARMS for another joystick or no window.
UINT joySetCapture(HWND hwnd, UINT uJoyID, UINT uPeriod, BOOL fChanged);
// Stops the polls; once it returns no further MM_JOY1MOVE is posted.
// Releasing a joystick that is not captured is no error.
UINT joyReleaseCapture(UINT uJoyID);
