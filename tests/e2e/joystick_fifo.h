// The writing end of a FIFO that a monitor process reads as its joystick
// device (THERMEON_JOYSTICK names it).
#pragma once

#include <fcntl.h>
#include <linux/joystick.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>
#include <cstdint>
#include <string>

// Opens `path` for writing once a reader has opened it, which a monitor
// does only when it is the running copy and has captured the joystick.
// -1 when no reader comes within `timeout_ms`.
inline int OpenJoystickFifoWhenRead(const std::string& path, int timeout_ms) {
  QDeadlineTimer deadline(timeout_ms);
  while (!deadline.hasExpired()) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) return fd;
    if (errno != ENXIO) return -1;
    QThread::msleep(20);
  }
  return -1;
}

// The axis event that carries a port reading: the middle of the reading's
// band of 64 X positions, on the device's signed axis.
inline js_event AxisEventFor(int reading) {
  js_event event{};
  event.type = JS_EVENT_AXIS;
  event.number = 0;
  event.value = static_cast<int16_t>(reading * 64 + 32 - 32768);
  return event;
}
