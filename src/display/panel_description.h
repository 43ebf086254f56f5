// The panel's tooltip and accessible description: what a user looking at
// the readout should know that its cells do not show, a sentence for each
// part. The one place that puts the parts together.
#pragma once

#include "win16/mmsystem.h"
#include "win16/windows.h"

// What the monitor reads, in the words the joystick service gives
// ("joystick device /dev/input/js0"); empty while there is no sensor.
extern char szSensorName[MAXPNAMELEN];

// Puts the parts' words together and gives them to `hwnd`'s client area.
// Called whenever a part may have changed; the same words again cost a
// comparison.
void DescribePanel(HWND hwnd);
