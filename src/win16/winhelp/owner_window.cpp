#include "win16/winhelp/owner_window.h"

#include <QApplication>
#include <QWidget>

#include "win16/user/window.h"
#include "win16/user/window_widgets.h"

namespace win16::winhelp {

uint64_t NativeWindowOf(HWND hwnd) {
  if (const Window* window = LiveWindow(hwnd); window != nullptr && window->frame != nullptr) {
    return static_cast<uint64_t>(window->frame->winId());
  }
  // Not a window of ours: a dialog box, which asks for help only while it
  // runs modally in front of its owner.
  if (QWidget* modal = QApplication::activeModalWidget()) return static_cast<uint64_t>(modal->winId());
  return 0;
}

}  // namespace win16::winhelp
