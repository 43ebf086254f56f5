// The Qt widgets behind a window: the frame the desktop decorates and the
// client area that shows the window's surface. Internal to USER.
#pragma once

#include <QMainWindow>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include "win16/user/user.h"
#include "win16/user/window/client_accessibility.h"

namespace win16 {

// Shows the surface, and runs the window's own painting (WM_ERASEBKGND,
// then WM_PAINT) whenever the desktop needs a part repainted that the
// surface's own changes do not account for.
class ClientWidget : public QWidget {
 public:
  ClientWidget(HWND hwnd, int width, int height, QWidget* parent);

  // Has Qt repaint `rect` from the surface, without the window's painting:
  // at its next turn of events, or at once.
  void ShowChanged(const QRect& rect);
  void ShowChangedNow(const QRect& rect);

  // Paints the surface into an image as it goes to the screen, without the
  // window's own painting.
  QImage RenderSurface();

  QRect last_repaint() const { return last_repaint_; }

  // Asks for the window's own painting of what the desktop uncovered while
  // the thread was held (shown from the surface until then).
  void AskHeldRepaint();

  // What screen readers read of it (screen_reader.h).
  ClientAccessibility& accessibility() { return accessibility_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  HWND hwnd_;
  ClientAccessibility accessibility_{this};
  QRegion requested_;  // asked for by ShowChanged and not painted yet
  QRegion held_;       // uncovered while the thread was held
  QRect last_repaint_;
};

// The top-level window. Its close button is the system menu's Close.
class FrameWidget : public QMainWindow {
 public:
  FrameWidget(HWND hwnd, DWORD style);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The desktop's hints, on every native window Qt makes for the frame.
  bool event(QEvent* event) override;

 private:
  HWND hwnd_;
  DWORD style_;
};

}  // namespace win16
