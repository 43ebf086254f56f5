// Ctl3dRegister, Ctl3dAutoSubclass, Ctl3dUnregister. The 3-D look is Qt's
// own "Windows" style, set for the whole application: every widget made
// afterwards, dialogs included, takes it. Unregistering gives back the look
// the application had before.
#include "win16/ctl3d/ctl3d.h"

#include <QApplication>
#include <QStyle>

#include "win16/application.h"

namespace {

constexpr const char* kThreeDStyle = "Windows";

bool registered = false;
QString style_before;  // empty until the 3-D look replaced a style

}  // namespace

BOOL Ctl3dRegister(HINSTANCE) {
  registered = true;
  return TRUE;
}

BOOL Ctl3dAutoSubclass(HINSTANCE) {
  win16::EnsureApplication();
  if (style_before.isEmpty()) style_before = QApplication::style()->name();
  return QApplication::setStyle(QString::fromLatin1(kThreeDStyle)) != nullptr ? TRUE : FALSE;
}

BOOL Ctl3dUnregister(HINSTANCE) {
  if (!registered) return FALSE;
  registered = false;
  if (!style_before.isEmpty() && QApplication::instance() != nullptr) {
    QApplication::setStyle(style_before);
    style_before.clear();
  }
  return TRUE;
}
