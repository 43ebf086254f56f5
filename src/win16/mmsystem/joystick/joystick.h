// The joystick service: capture of joystick 1 for a window, which then gets
// MM_JOY1MOVE at every poll, and what joystick 1 is.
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

// Room for the words naming a joystick, with the terminating zero.
#define MAXPNAMELEN 256

// JOYCAPS.wCaps bits.
#define JOYCAPS_PORTINTERFACE 0x0001  // a thermistor on a port interface: calibration applies
#define JOYCAPS_TEMPMAX 0x0002        // lTempMax holds the sensor's own high limit
#define JOYCAPS_TEMPCRITICAL 0x0004   // lTempCritical holds its critical limit

typedef struct joycaps_tag {
  char szPname[MAXPNAMELEN];  // what is read, for the user: "joystick device /dev/input/js0"
  UINT wCaps;                 // JOYCAPS_ bits
  LONG lTempMax;              // millidegrees Celsius, with JOYCAPS_TEMPMAX
  LONG lTempCritical;         // millidegrees Celsius, with JOYCAPS_TEMPCRITICAL
} JOYCAPS;

// Fills *lpCaps (cbCaps bytes, sizeof(JOYCAPS)) with what stands behind the
// captured joystick 1. JOYERR_UNPLUGGED while it is not captured (there is
// nothing to describe), JOYERR_PARMS for another joystick or a wrong size.
UINT joyGetDevCaps(UINT uJoyID, JOYCAPS* lpCaps, UINT cbCaps);
