// The scripted joystick, a real driver for tests, chosen like the others by
// name (THERMEON_JOYSTICK=scripted): the test says what each poll reports;
// the polls come from the capture's timer as with any other driver.
#pragma once

#include <memory>

#include "win16/mmsystem/joystick/joystick_driver.h"
#include "win16/types.h"

namespace win16 {

// Forgets the queued positions and a requested failure.
void ScriptedJoystickReset();

// While set, capture fails as if there were no sensor.
void ScriptedJoystickFailCapture(bool fail);

// Queues a position. Each poll takes the next queued one; when the queue is
// empty polls keep reporting the last one taken (none before the first).
void ScriptedJoystickQueue(WORD x, WORD y = 0x8000);

// Withdraws the position, as a source that has gone away: polls report none
// until the next queued one.
void ScriptedJoystickFallSilent();

// True while a capture holds the scripted joystick open.
bool ScriptedJoystickCaptured();

std::unique_ptr<JoystickDriver> ScriptedJoystickCreate();

}  // namespace win16
