// The stand-in's Qt application: made once, never torn down, so nothing the
// program still holds at exit is destroyed behind its back.
#include "win16/user/application.h"

#include <QApplication>
#include <QGuiApplication>

namespace win16 {

void PrepareApplication() {
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
}

void EnsureApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  PrepareApplication();
  static int argc = 1;
  static char name[] = "thermeon";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives for the rest of the process
}

}  // namespace win16
