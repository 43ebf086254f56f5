// Periodic work run on the GUI thread straight from its wait for events,
// for what runs at every wake-up (the joystick's poll). Qt is not entered
// for such a tick: a Qt timer costs a walk through Qt's event dispatcher,
// which at ten wake-ups a second costs more than the work itself.
#pragma once

#include <chrono>

namespace win16 {

class WaitTick {
 public:
  virtual ~WaitTick() = default;
  // On the GUI thread, between two of its events; must not wait for events.
  virtual void Tick() = 0;
};

// Runs `tick` every `period` (on a grid of the monotonic clock, so ticks of
// the same period and Qt's coarse timers share wake-ups) until removed.
// False, and nothing runs, off the GUI thread or when the GUI thread does
// not wait through the stand-in's dispatcher (an application made by
// someone else): use a Qt timer then.
bool AddWaitTick(WaitTick* tick, std::chrono::milliseconds period);
void RemoveWaitTick(WaitTick* tick);

}  // namespace win16
