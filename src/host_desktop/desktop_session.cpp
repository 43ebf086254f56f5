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

}  // namespace

void PrepareDesktopSession() {
  PreferXWayland();
  QGuiApplication::setDesktopFileName(QStringLiteral(THERMEON_DESKTOP_ENTRY));
}

}  // namespace host_desktop
