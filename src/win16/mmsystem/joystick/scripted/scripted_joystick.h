// The scripted joystick, a real driver for tests: the test says what each
// poll reports and runs the polls itself, one at a time, on its own thread.
#pragma once

#include <memory>

#include "win16/mmsystem/joystick/joystick_driver.h"
#include "win16/types.h"

namespace win16 {

// From now on joySetCapture uses the scripted driver, whatever
// THERMEON_JOYSTICK says. Uninstall goes back to the usual choice and
// forgets the queued positions and a requested failure.
void ScriptedJoystickInstall();
void ScriptedJoystickUninstall();
bool ScriptedJoystickInstalled();

// While set, capture fails as if there were no sensor.
void ScriptedJoystickFailCapture(bool fail);

// Queues a position. Each poll takes the next queued one; when the queue is
// empty polls keep reporting the last one taken (none before the first).
void ScriptedJoystickQueue(WORD x, WORD y = 0x8000);

// Runs one poll of the current capture now, on the caller's thread.
// Returns true when it posted MM_JOY1MOVE.
bool ScriptedJoystickPoll();

// True while a capture holds joystick 1 (through any driver).
bool ScriptedJoystickCaptured();

std::unique_ptr<JoystickDriver> ScriptedJoystickCreate();

}  // namespace win16
