// Implements MessageBox.
//
// The box is modal for the user, but the program's queue keeps being pumped
// while it is open (samples keep flowing), as the original platform's box
// ran its own message loop.
#include <QMessageBox>

#include "win16/application.h"
#include "win16/user/loop/message_loop.h"
#include "win16/user/window/user_watch.h"
#include "win16/user/window/vanished_windows.h"
#include "win16/user/window/window.h"
#include "win16/user/window/window_widgets.h"

namespace win16 {

namespace {

// The platform's caption for a box that was given none.
constexpr const char* kDefaultCaption = "Error";
constexpr UINT kIconMask = 0x00F0;

QMessageBox::Icon IconFor(UINT type) {
  switch (type & kIconMask) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

}  // namespace win16

int MessageBox(HWND hwnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  win16::EnsureApplication();
  const QString caption =
      QString::fromUtf8(lpCaption != nullptr ? lpCaption : win16::kDefaultCaption);
  const QString text = QString::fromUtf8(lpText != nullptr ? lpText : "");
  // A box owned by a window still hidden (one shown during its creation)
  // stands on its own, so the desktop does not hide it with its owner.
  win16::Window* owner = win16::LiveWindow(hwnd);
  QWidget* parent = owner != nullptr && owner->frame->isVisible() ? owner->frame : nullptr;

  // Every button type this program uses is a single OK.
  QMessageBox box(win16::IconFor(uType), caption, text, QMessageBox::Ok, parent);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  bool done = false;
  QObject::connect(&box, &QMessageBox::finished, [&done] { done = true; });

  box.show();
  // A box another program destroyed ends as Escape would end it.
  win16::OnWindowVanished(&box, [&box] { box.reject(); });
  win16::UserWatcher* watcher = win16::CurrentUserWatcher();
  if (watcher != nullptr) watcher->MessageBoxShown(&box, hwnd, uType);
  const bool answered = win16::RunModalLoop(done);
  if (watcher != nullptr) watcher->MessageBoxClosing(&box);
  box.hide();
  // Ended by the program quitting rather than by the user: no answer.
  return answered ? IDOK : 0;
}
