#include "helpview/frame_mover.h"

#include <QEvent>
#include <QWidget>

namespace helpview {

namespace {

// The border and title of a window that has not been framed yet: a guess,
// set right once the window shows.
constexpr QPoint kUsualFrameOffset(4, 24);

bool Framed(const QWidget* window) { return window->frameGeometry() != window->geometry(); }

}  // namespace

FrameMover::FrameMover(QWidget* window) : QObject(window), window_(window) {
  window_->installEventFilter(this);
}

void FrameMover::MoveFrameTo(QPoint frame_top_left) {
  if (Framed(window_)) {
    target_.reset();
    window_->move(frame_top_left);
    return;
  }
  target_ = frame_top_left;
  window_->move(frame_top_left + kUsualFrameOffset);
}

// Where the frame is known once shown, or else from the desktop's report
// of where it put the window, framed, as a move.
bool FrameMover::eventFilter(QObject* watched, QEvent* event) {
  const bool placed = event->type() == QEvent::Show || event->type() == QEvent::Move;
  if (watched == window_ && target_ && placed && window_->isVisible() && Framed(window_)) {
    const QPoint target = *target_;
    target_.reset();
    if (window_->frameGeometry().topLeft() != target) window_->move(target);
  }
  return false;
}

}  // namespace helpview
