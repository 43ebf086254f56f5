#include "host_desktop/desktop_session.h"

#include <QGuiApplication>
#include <QString>
#include <cstdlib>

namespace host_desktop {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

void PreferXWayland() {
  if (Set("QT_QPA_PLATFORM") || !Set("WAYLAND_DISPLAY") || !Set("DISPLAY")) return;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
}

// Qt's X11 platform hands a repaint to the X server in shared memory and
// then waits for the server's word that it has read it: the X event thread
// and the GUI thread wake once more for every changed readout. A few
// kilobytes through the socket cost less than those wake-ups. Whoever sets
// the variable themselves keeps their choice.
void PaintThroughTheSocket() {
  if (!Set("QT_XCB_NO_MITSHM")) setenv("QT_XCB_NO_MITSHM", "1", 1);
}

}  // namespace

void PrepareDesktopSession() {
  PreferXWayland();
  PaintThroughTheSocket();
  QGuiApplication::setDesktopFileName(QStringLiteral(THERMEON_DESKTOP_ENTRY));
}

}  // namespace host_desktop
