// Implements SetFrameHints: the _MOTIF_WM_HINTS property of an X11 frame.
//
// The desktop's own list of what the user may do with a window
// (_NET_WM_ALLOWED_ACTIONS) is the window manager's to keep, not ours: it
// follows the hints written here.
#include "host_desktop/frame_hints.h"

#include <QtGui/qtguiglobal.h>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>

#include "host_desktop/motif_hints.h"

#if QT_CONFIG(xcb) && defined(THERMEON_HAVE_XCB)
#include <xcb/xcb.h>

#include <cstdlib>
#define THERMEON_FRAME_HINTS_X11 1
#endif

namespace host_desktop {

namespace {

#ifdef THERMEON_FRAME_HINTS_X11

using namespace motif;

struct MotifHints {
  uint32_t flags = kHintsFunctions | kHintsDecorations;
  uint32_t functions = 0;
  uint32_t decorations = 0;
  int32_t input_mode = 0;  // not given: Qt's modality already tells the desktop
  uint32_t status = 0;
};

MotifHints HintsFor(FrameDecorations frame) {
  MotifHints hints;
  hints.decorations = kDecorBorder;
  if (frame.title) {
    hints.decorations |= kDecorTitle;
    hints.functions |= kFunctionMove;
  }
  if (frame.system_menu) {
    hints.decorations |= kDecorMenu;
    hints.functions |= kFunctionClose;
  }
  if (frame.minimize_box) {
    hints.decorations |= kDecorMinimize;
    hints.functions |= kFunctionMinimize;
  }
  return hints;
}

xcb_atom_t MotifHintsAtom(xcb_connection_t* connection) {
  static xcb_atom_t atom = XCB_ATOM_NONE;
  if (atom != XCB_ATOM_NONE) return atom;
  static constexpr char kName[] = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
  if (reply != nullptr) {
    atom = reply->atom;
    std::free(reply);
  }
  return atom;
}

#endif

}  // namespace

void SetFrameHints(QWidget* frame, FrameDecorations decorations) {
#ifdef THERMEON_FRAME_HINTS_X11
  // Other platforms may offer the X11 interface too (offscreen does, with no
  // connection): only the xcb platform's windows are X11 windows.
  if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr || frame == nullptr || !frame->testAttribute(Qt::WA_WState_Created))
    return;
  const xcb_atom_t atom = MotifHintsAtom(connection);
  if (atom == XCB_ATOM_NONE) return;
  const MotifHints hints = HintsFor(decorations);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(frame->winId()),
                      atom, atom, 32, sizeof hints / sizeof(uint32_t), &hints);
  xcb_flush(connection);
#else
  (void)frame;
  (void)decorations;
#endif
}

}  // namespace host_desktop
