// A top-level frame from its window style, once for windows and dialogs: a
// title bar and border, and a system menu, close box and minimise box only
// where the style has them; never a maximise box or a sizing border (every
// frame here has a fixed size). Qt's window flags say it to every desktop,
// the host desktop's hints to a window manager that reads more. Internal to
// USER.
#pragma once

#include <QWidget>

#include "host_desktop/frame_hints.h"
#include "win16/user/user.h"

namespace win16 {

enum class FrameKind { kWindow, kDialog };

// What the frame shows. A dialog's frame never has a minimise box, whatever
// its template's style: it goes and comes back with its owner, whose box
// minimises both (minimize_together.h).
host_desktop::FrameDecorations FrameFor(DWORD style, FrameKind kind);

// The same as Qt's window flags.
Qt::WindowFlags FrameFlags(DWORD style, FrameKind kind);

}  // namespace win16
