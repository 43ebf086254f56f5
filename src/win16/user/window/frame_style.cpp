/*
 * Turns window style bits into the parts of a frame, and those parts into Qt window flags;
 * FrameFlags asks FrameFor first, so both answers agree.
 */
#include "win16/user/window/frame_style.h"

namespace win16 {

host_desktop::FrameDecorations FrameFor(DWORD style, FrameKind kind) {
  host_desktop::FrameDecorations frame;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so a border alone must not count
  // as a title.
  frame.title = (style & WS_CAPTION) == WS_CAPTION;
  frame.system_menu = (style & WS_SYSMENU) != 0;
  frame.minimize_box = kind == FrameKind::kWindow && (style & WS_MINIMIZEBOX) != 0;
  return frame;
}

Qt::WindowFlags FrameFlags(DWORD style, FrameKind kind) {
  const host_desktop::FrameDecorations frame = FrameFor(style, kind);
  // CustomizeWindowHint switches off Qt's default hints, leaving only those added below.
  Qt::WindowFlags flags =
      (kind == FrameKind::kDialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
  if (frame.title) flags |= Qt::WindowTitleHint;
  if (frame.system_menu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (frame.minimize_box) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

}  // namespace win16
