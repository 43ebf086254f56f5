// The stand-in's Qt application: made once and never torn down, so nothing
// the program or the stand-in still holds at exit outlives it.
#include "win16/user/application.h"

#include <QApplication>
#include <QGuiApplication>

namespace win16 {

void CreateApplication(int& argc, char** argv) {
  if (QCoreApplication::instance() != nullptr) return;
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  // The program ends when its loop sees WM_QUIT, never because Qt saw its
  // last window go.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  new QApplication(argc, argv);  // lives for the rest of the process
}

void EnsureApplication() {
  static int argc = 1;
  static char name[] = "thermeon";
  static char* argv[] = {name, nullptr};
  CreateApplication(argc, argv);
}

}  // namespace win16
