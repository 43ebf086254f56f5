#include "win16/winhelp/owner_window.h"

#include "win16/user/window.h"
#include "win16/user/window_widgets.h"

namespace win16::winhelp {

uint64_t NativeWindowOf(HWND hwnd) {
  const Window* window = LiveWindow(hwnd);
  if (window == nullptr || window->frame == nullptr) return 0;
  return static_cast<uint64_t>(window->frame->winId());
}

}  // namespace win16::winhelp
