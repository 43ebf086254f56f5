// The scripted joystick, a real driver for tests, chosen like the others by
// name (THERMEON_JOYSTICK=scripted): the test says what each poll reports;
// the polls come from the capture's timer as with any other driver.
#pragma once

#include <memory>

#include "win16/mmsystem/joystick/joystick_driver.h"
#include "win16/types.h"

namespace win16 {

// Forgets the queued positions, a requested failure and the facts given.
void ScriptedJoystickReset();

// What the scripted joystick says it is unless told otherwise: a port
// interface, "the scripted joystick".
JoystickFacts ScriptedJoystickPortFacts();

// What the next capture says joystick 1 is, so a test can stand in for any
// kind of source: a port interface, or a sensor read directly with limits.
void ScriptedJoystickDescribe(const JoystickFacts& facts);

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
