// The top-level widget of a dialog box: its frame has a caption and no
// system menu or close box (frame_style.h), it is minimised and restored
// with its owner (minimize_together.h), and the keyboard works as in the
// original platform's dialogs (see dialog_keyboard.h). Internal to USER.
#pragma once

#include <QPointer>
#include <QWidget>

#include "win16/user/user.h"

namespace win16 {

class DialogWidget : public QWidget {
 public:
  // `style` is the template's: a caption, and a system menu and close box
  // only where it asks for them.
  DialogWidget(HWND hdlg, DWORD style);

  // Tells the tests' watchers (dialog_shown.h) the dialog is up as soon as
  // it is the active window, or after `wait_ms` all the same.
  void AnnounceWhenActive(int wait_ms);

  // Minimised or restored with its owner's top-level widget `owner_top`
  // (null: none), and the owner with it (minimize_together.h).
  void FollowOwner(QWidget* owner_top);

 protected:
  // Watches the dialog's own keys on every control, and its owner's state.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // A close request from the desktop counts as Escape; where Escape leaves
  // a notice open, as its one push button.
  void closeEvent(QCloseEvent* event) override;
  // The desktop's hints, on every native window Qt makes for the dialog.
  bool event(QEvent* event) override;
  // Tab and Shift+Tab, from any control: the template's tab stops.
  bool focusNextPrevChild(bool next) override;
  void changeEvent(QEvent* event) override;

 private:
  void Announce();

  HWND hdlg_;
  DWORD style_;
  QPointer<QWidget> owner_top_;
  bool announce_pending_ = false;
};

}  // namespace win16
