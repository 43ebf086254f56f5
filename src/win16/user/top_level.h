// The desktop's window behind a handle, for the services that place their
// own windows by the program's (WINHELP's viewer). Not for the program.
#pragma once

#include "win16/types.h"

class QWidget;

namespace win16 {

// The top-level widget of window or open dialog `hwnd`: a window's frame,
// a dialog's own widget; null when `hwnd` is neither.
QWidget* TopLevelOf(HWND hwnd);

}  // namespace win16
