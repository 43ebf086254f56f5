// Puts a top-level window's frame at a point. Qt on X11 can do so exactly
// only for a window the desktop has framed already: one not yet shown goes
// where its client area is asked for, the frame round it. So a window not
// yet shown is asked for where its frame would be with the usual border
// and title, and moved once more when it first shows with its frame known.
#pragma once

#include <QObject>
#include <QPoint>
#include <optional>

class QWidget;

namespace helpview {

class FrameMover : public QObject {
 public:
  explicit FrameMover(QWidget* window);

  void MoveFrameTo(QPoint frame_top_left);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::optional<QPoint> target_;  // where the frame goes once it is known
};

}  // namespace helpview
