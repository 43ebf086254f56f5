// The stand-in's Qt application: made once and never torn down, so nothing
// the program or the stand-in still holds at exit outlives it.
#include "win16/application.h"

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QThread>
#include <cstdio>
#include <cstring>

#include "host_desktop/desktop_session.h"
#include "host_desktop/session_bus.h"
#include "win16/hot.h"
#include "win16/scale_factor.h"

namespace win16 {

namespace {

// While the desktop connection is being made, a fatal Qt message (no
// display, no usable platform plugin) ends the process with a plain
// message and exit code 1 instead of an abort and a core dump.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  if (type == QtFatalMsg) {
    std::fputs("thermeon: cannot reach a desktop to show the monitor on\n", stderr);
    _exit(1);
  }
}

}  // namespace

WIN16_HOT void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  // Qt keeps argc and argv for the life of the application.
  static int argc = 1;
  static char name[sizeof kProgramName];
  static char* argv[] = {name, nullptr};
  std::memcpy(name, kProgramName, sizeof kProgramName);
  MakeScaleFactorsWhole();
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // The program ends when its loop sees WM_QUIT, never because Qt saw its
  // last window go.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // Qt's own event dispatcher costs less per wake-up than GLib's, and the
  // monitor wakes at every poll; nothing here needs a GLib main loop.
  // Whoever sets QT_NO_GLIB themselves keeps their choice, and the program
  // works on either dispatcher.
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
  host_desktop::PrepareDesktopSession();
  // Before Qt's first use of D-Bus: no bus that cannot answer is waited on,
  // and none is started where the session has none.
  host_desktop::SettleSessionBus();
  // The bar is always the window's own; a desktop's global menu is looked
  // for on the session bus, and the program's menu is part of its look.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  const QtMessageHandler previous = qInstallMessageHandler(StartupMessageHandler);
  new QApplication(argc, argv);  // lives for the rest of the process
  qInstallMessageHandler(previous);
}

void EndApplication() {
  if (QCoreApplication::instance() == nullptr) return;
  // DestroyWindow leaves each frame to deleteLater(), as a Qt event of that
  // very frame may be what runs at that moment. Out of the loop none is;
  // and a frame destroyed from the program's own loop rather than from a
  // Qt event (a close signal's) would otherwise wait for an event loop
  // that never runs again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool OnGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

}  // namespace win16
