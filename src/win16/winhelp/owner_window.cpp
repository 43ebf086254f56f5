/*
 * Turns a window handle into what a separate viewer process can use: the native id and the pixel
 * rectangle of its top-level widget.
 */
#include "win16/winhelp/owner_window.h"

#include <QScreen>
#include <QWidget>

#include "win16/user/top_level.h"

namespace win16::winhelp {

uint64_t NativeWindowOf(HWND hwnd) {
  QWidget* widget = TopLevelOf(hwnd);
  return widget != nullptr ? static_cast<uint64_t>(widget->winId()) : 0;
}

// Qt's coordinates keep each screen's origin and multiply the rest by the
// screen's pixel ratio.
helpview::ScreenRect ScreenFrameOf(HWND hwnd) {
  const QWidget* widget = TopLevelOf(hwnd);
  // An all-default rectangle stands for no window, just as 0 does for the id.
  if (widget == nullptr || widget->screen() == nullptr) return {};
  const QRect frame = widget->frameGeometry();
  const qreal ratio = widget->screen()->devicePixelRatio();
  const QPoint origin = widget->screen()->geometry().topLeft();
  // With a screen origin of 1920 and ratio 2, a frame at 2020 lands at 1920 + 100 * 2 = 2120.
  const QPointF at = origin + QPointF(frame.topLeft() - origin) * ratio;
  return {static_cast<int32_t>(qRound(at.x())), static_cast<int32_t>(qRound(at.y())),
          static_cast<int32_t>(qRound(frame.width() * ratio)),
          static_cast<int32_t>(qRound(frame.height() * ratio))};
}

}  // namespace win16::winhelp
