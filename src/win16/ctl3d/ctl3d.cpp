// Ctl3dRegister, Ctl3dAutoSubclass. The 3-D look is Qt's own "Windows"
// style, set for the whole application: every widget made afterwards,
// dialogs included, takes it.
#include "win16/ctl3d/ctl3d.h"

#include <QApplication>
#include <QStyle>

namespace {
constexpr const char* kThreeDStyle = "Windows";
}

// Qt's styles need nothing per program: the look is all in the subclassing.
BOOL Ctl3dRegister(HINSTANCE) { return TRUE; }

BOOL Ctl3dAutoSubclass(HINSTANCE) {
  return QApplication::setStyle(QString::fromLatin1(kThreeDStyle)) != nullptr ? TRUE : FALSE;
}
