/*
 * Restores, raises and activates a window with its owned dialogs, using the desktop's activation
 * token; the program-wide form defers this through WhenThreadFree and looks up the oldest window
 * only then.
 */
#include "win16/user/desktop/come_forward.h"

#include <QWidget>

#include "host_desktop/window_activation.h"
#include "win16/user/dialog/dialog.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"

namespace win16 {

void BringForwardForUser(HWND hwnd, const std::string& token) {
  Window* window = LiveWindow(hwnd);
  if (window == nullptr) return;
  QWidget* frame = window->frame;
  if (frame->isMinimized()) frame->showNormal();
  frame->raise();
  QWidget* dialog = BringOwnedDialogsForward(hwnd);
  // An owned dialog gets the activation in place of the frame.
  host_desktop::ActivateForUser(dialog != nullptr ? dialog : frame, token);
}

void BringProgramForward(const std::string& token) {
  WhenThreadFree([token] { BringForwardForUser(OldestWindow(), token); });
}

}  // namespace win16
