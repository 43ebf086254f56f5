// Implements ShowWindow, UpdateWindow and SetActiveWindow.
#include <QApplication>
#include <QWidget>

#include "win16/user/desktop/attention_followup.h"
#include "win16/user/dialog/dialog.h"
#include "win16/user/window/user_watch.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"

namespace win16 {

namespace {

HWND ActiveHandle() {
  QWidget* active = QApplication::activeWindow();
  if (Dialog* dialog = DialogOfWidget(active)) return dialog->handle;
  Window* window = WindowOfFrame(active);
  return window != nullptr ? window->handle : nullptr;
}

}  // namespace

}  // namespace win16

BOOL ShowWindow(HWND hwnd, int nCmdShow) {
  win16::Window* window = win16::LiveWindow(hwnd);
  if (window == nullptr) return FALSE;
  const BOOL was_visible = window->frame->isVisible() ? TRUE : FALSE;
  if (nCmdShow == SW_HIDE) {
    window->frame->hide();
  } else if (nCmdShow == SW_SHOWNORMAL) {
    window->frame->showNormal();  // also restores a minimised window
  } else {
    window->frame->show();
  }
  return was_visible;
}

void UpdateWindow(HWND hwnd) {
  win16::Window* window = win16::LiveWindow(hwnd);
  if (window == nullptr || !window->frame->isVisible()) return;
  // Whatever the desktop has asked to be repainted (a window just shown, for
  // one) is painted now rather than when the loop next runs.
  win16::ShowChangedSurfaces();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

HWND SetActiveWindow(HWND hwnd) {
  win16::Window* window = win16::LiveWindow(hwnd);
  if (window == nullptr) return nullptr;
  const HWND previous = win16::ActiveHandle();
  QWidget* frame = window->frame;
  // As on the original platform a minimised window stays minimised: the
  // user put it away, and an alarm repeated at every sample must not keep
  // undoing that. Activating it would have the desktop restore it.
  const bool minimized = frame->isMinimized();
  QWidget* dialog = nullptr;
  if (!minimized) {
    // A dialog the window owns stays above it and keeps the activation, as
    // the window takes no input while the dialog is open.
    dialog = win16::InnermostOwnedDialog(hwnd);
    // As on the original platform, a window already active is left as it
    // is. A continuous alarm asks at every sample; asking the desktop again
    // each time would restack and activate it at every poll, and wake
    // every program that follows the desktop's active window.
    if (!(dialog != nullptr ? dialog : frame)->isActiveWindow()) {
      frame->raise();
      frame->activateWindow();
      dialog = win16::BringOwnedDialogsForward(hwnd);
    }
  }
  // Desktops that prevent focus stealing may refuse, and a minimised window
  // is not made active; the window then asks for the user's attention (the
  // urgency hint), so an alarm is never lost. Qt takes the request back by
  // itself once the window is active.
  if (minimized || !(dialog != nullptr ? dialog : frame)->isActiveWindow()) {
    QApplication::alert(frame);
    if (auto* watcher = win16::CurrentUserWatcher()) watcher->AttentionRequested(hwnd);
  }
  win16::FollowAttentionRequest(hwnd, frame, dialog != nullptr ? dialog : frame);
  return previous;
}
