#include "win16/winhelp/owner_window.h"

#include "win16/user/dialog.h"
#include "win16/user/dialog_widget.h"
#include "win16/user/window.h"
#include "win16/user/window_widgets.h"

namespace win16::winhelp {

uint64_t NativeWindowOf(HWND hwnd) {
  if (const Window* window = LiveWindow(hwnd); window != nullptr && window->frame != nullptr) {
    return static_cast<uint64_t>(window->frame->winId());
  }
  if (const Dialog* dialog = LiveDialog(hwnd); dialog != nullptr && dialog->widget != nullptr) {
    return static_cast<uint64_t>(dialog->widget->winId());
  }
  return 0;
}

}  // namespace win16::winhelp
