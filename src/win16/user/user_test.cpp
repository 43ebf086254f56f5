// Implements the tests' view of windows (user_test.h).
#include "win16/user/user_test.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "win16/user/window.h"
#include "win16/user/window_widgets.h"

namespace win16::test {

namespace {

// Copies row by row from the top, so pixel (x, y) lands at index y * width + x. The mask drops
// alpha: 0xFF102030 is stored as 0x102030. A null image gives zero width, zero height and no
// pixels.
ClientPixels PixelsOf(const QImage& image) {
  ClientPixels pixels;
  pixels.width = image.width();
  pixels.height = image.height();
  // The cast comes before the multiplication, so the product is worked out in size_t and not in
  // int.
  pixels.rgb.reserve(static_cast<std::size_t>(pixels.width) * pixels.height);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) pixels.rgb.push_back(image.pixel(x, y) & 0xFFFFFFu);
  }
  return pixels;
}

}  // namespace

ClientPixels GrabClientArea(HWND hwnd) {
  const Window* window = LiveWindow(hwnd);
  return window != nullptr ? PixelsOf(window->surface.image) : ClientPixels{};
}

// Unlike GrabClientArea, which copies the stored surface image, this goes through the client
// widget's RenderSurface. A handle without a live window gives an empty result in both.
ClientPixels RenderClientArea(HWND hwnd) {
  Window* window = LiveWindow(hwnd);
  if (window == nullptr) return {};
  return PixelsOf(window->client->RenderSurface().convertToFormat(QImage::Format_RGB32));
}

RECT LastRepaint(HWND hwnd) {
  const Window* window = LiveWindow(hwnd);
  if (window == nullptr) return {};
  const QRect r = window->client->last_repaint();
  // RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
  // itself. With left 10 and width 5, right() would give 14; the sum gives the 15 that RECT needs.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

WindowFacts DescribeWindow(HWND hwnd) {
  WindowFacts facts;
  const Window* window = LiveWindow(hwnd);
  if (window == nullptr) return facts;
  const FrameWidget* frame = window->frame;
  const Qt::WindowFlags flags = frame->windowFlags();
  facts.visible = frame->isVisible();
  facts.active = frame->isActiveWindow();
  facts.minimized = frame->isMinimized();
  facts.title = frame->windowTitle().toStdString();
  facts.client_width = window->client->width();
  facts.client_height = window->client->height();
  facts.minimize_box = flags.testFlag(Qt::WindowMinimizeButtonHint);
  facts.maximize_box = flags.testFlag(Qt::WindowMaximizeButtonHint);
  // Equal limits leave the user no size to drag to; Qt's default limits differ, so a frame nobody
  // constrained does not count as fixed.
  facts.fixed_size = frame->minimumSize() == frame->maximumSize();
  facts.has_icon = !frame->windowIcon().isNull();
  return facts;
}

bool MinimizeWindow(HWND hwnd) {
  Window* window = LiveWindow(hwnd);
  if (window == nullptr) return false;
  window->frame->showMinimized();
  return true;
}

// True says only that the window was found: close() sends a close event, which the frame may
// ignore.
bool CloseFromSystemMenu(HWND hwnd) {
  Window* window = LiveWindow(hwnd);
  if (window == nullptr) return false;
  window->frame->close();
  return true;
}

// Pixels keep their alpha here, row by row from the top. Qt may return a pixmap smaller than asked
// for, so the result can hold fewer than size * size entries; the ratio of 1.0 keeps screen
// scaling out of it. No live window or no icon gives an empty vector.
std::vector<uint32_t> WindowIconPixels(HWND hwnd, int size) {
  std::vector<uint32_t> pixels;
  const Window* window = LiveWindow(hwnd);
  if (window == nullptr || window->frame->windowIcon().isNull()) return pixels;
  const QImage image = window->frame->windowIcon()
                           .pixmap(QSize(size, size), 1.0)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) pixels.push_back(image.pixel(x, y));
  }
  return pixels;
}

}  // namespace win16::test
