// Implements DialogWidget: the frame flags, the keys, the close request,
// the minimised state and the announcement of a dialog shown.
#include "win16/user/dialog/dialog_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

#include "win16/user/dialog/dialog.h"
#include "win16/user/dialog/dialog_controls.h"
#include "win16/user/dialog/dialog_keyboard.h"
#include "win16/user/dialog/dialog_shown.h"
#include "win16/user/dialog/minimize_together.h"
#include "win16/user/window/frame_style.h"

namespace win16 {

DialogWidget::DialogWidget(HWND hdlg, DWORD style)
    : QWidget(nullptr, FrameFlags(style, FrameKind::kDialog)), hdlg_(hdlg), style_(style) {
  setAttribute(Qt::WA_DeleteOnClose, false);
}

void DialogWidget::AnnounceWhenActive(int wait_ms) {
  announce_pending_ = true;
  if (isActiveWindow()) {
    QTimer::singleShot(0, this, [this] { Announce(); });
  } else {
    QTimer::singleShot(wait_ms, this, [this] { Announce(); });
  }
}

void DialogWidget::FollowOwner(QWidget* owner_top) {
  owner_top_ = owner_top;
  if (owner_top != nullptr) owner_top->installEventFilter(this);
}

void DialogWidget::Announce() {
  if (!announce_pending_) return;
  announce_pending_ = false;
  AnnounceDialogShown(hdlg_);
}

bool DialogWidget::event(QEvent* event) {
  if (event->type() == QEvent::WinIdChange)
    host_desktop::SetFrameHints(this, FrameFor(style_, FrameKind::kDialog));
  return QWidget::event(event);
}

void DialogWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) FollowMinimized(hdlg_, isMinimized());
  // Out of the event's handling: the watcher may run a whole dialog.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && announce_pending_) {
    QTimer::singleShot(0, this, [this] { Announce(); });
  }
}

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
  Dialog* dialog = LiveDialog(hdlg_);
  if (dialog == nullptr) return false;
  if (watched == owner_top_) {
    if (event->type() == QEvent::WindowStateChange)
      FollowMinimized(dialog->owner, owner_top_->isMinimized());
    return false;
  }
  auto* widget = qobject_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Taking the key here keeps Qt's own mnemonics and default-button
      // handling out; the key then arrives as a key press.
      if (DialogWantsKey(*dialog, widget, *static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
      }
      return false;
    case QEvent::KeyPress:
      return HandleDialogKey(*dialog, widget, *static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
      ShowDefaultButton(*dialog, widget);
      return false;
    default:
      return false;
  }
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
  Dialog* dialog = LiveDialog(hdlg_);
  if (dialog == nullptr || !HandleDialogKey(*dialog, nullptr, *event))
    QWidget::keyPressEvent(event);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
  event->ignore();
  Dialog* dialog = LiveDialog(hdlg_);
  if (dialog == nullptr) return;
  NotifyCommand(*dialog, IDCANCEL, BN_CLICKED);
  // A notice ignores Escape: its one way out is its OK. Some desktops draw
  // a close box on every frame, whatever the hints say; on a notice it
  // would otherwise do nothing at all.
  dialog = LiveDialog(hdlg_);
  if (dialog != nullptr && !dialog->ended && IsNotice(*dialog)) {
    NotifyCommand(*dialog, dialog->default_id, BN_CLICKED);
  }
}

bool DialogWidget::focusNextPrevChild(bool next) {
  Dialog* dialog = LiveDialog(hdlg_);
  if (dialog == nullptr) return false;
  MoveToTabStop(*dialog, next);
  return true;
}

}  // namespace win16
