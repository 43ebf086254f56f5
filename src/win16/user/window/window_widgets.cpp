#include "win16/user/window/window_widgets.h"

#include <QCloseEvent>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>

#include "win16/user/window/frame_style.h"
#include "win16/user/window/window.h"

namespace win16 {

ClientWidget::ClientWidget(HWND hwnd, int width, int height, QWidget* parent)
    : QWidget(parent), hwnd_(hwnd) {
  setFixedSize(width, height);
  // Every pixel comes from the surface; Qt need not clear anything first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  // The window's focus, as on the original platform; where it is, a screen
  // reader follows what the window shows.
  setFocusPolicy(Qt::StrongFocus);
}

void ClientWidget::ShowChanged(const QRect& rect) {
  requested_ += rect;
  update(rect);
}

void ClientWidget::ShowChangedNow(const QRect& rect) {
  requested_ += rect;
  repaint(rect);
}

QImage ClientWidget::RenderSurface() {
  const QRegion saved_request = requested_;
  requested_ = rect();
  const QRect saved_repaint = last_repaint_;
  const QImage image = grab().toImage();
  requested_ = saved_request;
  last_repaint_ = saved_repaint;
  return image;
}

void ClientWidget::AskHeldRepaint() {
  if (held_.isEmpty()) return;
  update(held_);
  held_ = QRegion();
}

void ClientWidget::paintEvent(QPaintEvent* event) {
  const QRegion needed = event->region().subtracted(requested_);
  requested_ -= event->region();
  if (ThreadHeld()) {
    held_ += needed;  // the surface shows it now, the window paints it later
  } else if (!needed.isEmpty()) {
    // The device context cannot travel in a 16-bit wParam here; nothing
    // reads it (GetDC gives one).
    SendMessage(hwnd_, WM_ERASEBKGND, 0, 0);
    SendMessage(hwnd_, WM_PAINT, 0, 0);
  }
  Window* window = LiveWindow(hwnd_);
  if (window == nullptr) return;  // destroyed while painting itself
  if (event->rect().contains(window->surface.changed)) window->surface.changed = QRect();
  last_repaint_ = event->rect();
  QPainter painter(this);
  // Whole HiDPI factors with nearest-neighbour sampling keep every pixel crisp.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(event->rect(), window->surface.image, event->rect());
}

FrameWidget::FrameWidget(HWND hwnd, DWORD style)
    : QMainWindow(nullptr, FrameFlags(style, FrameKind::kWindow)), hwnd_(hwnd), style_(style) {
  // The client area fixes the size; the desktop may not resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void FrameWidget::closeEvent(QCloseEvent* event) {
  // The window procedure decides; its default processing destroys the window.
  event->ignore();
  SendMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool FrameWidget::event(QEvent* event) {
  if (event->type() == QEvent::WinIdChange)
    host_desktop::SetFrameHints(this, FrameFor(style_, FrameKind::kWindow));
  // Keys from the desktop while Qt thinks the frame inactive: Qt missed
  // its activation (as when another program destroys a dialog in front of
  // it), and until it catches up the menu bar's keys go unanswered.
  if (event->type() == QEvent::ShortcutOverride && !isActiveWindow()) activateWindow();
  return QMainWindow::event(event);
}

}  // namespace win16
