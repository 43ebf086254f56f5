// What a top-level frame asks of the desktop's window manager, from its
// window style: a title bar and border, and a system menu, close box and
// minimise box only where the style has them; never a maximise box or a
// sizing border (every frame here has a fixed size). Internal to USER.
#pragma once

#include <QWidget>

#include "win16/user/user.h"

namespace win16 {

// Qt's window flags say it to every desktop. On X11 this also writes the
// Motif hints whole, decorations included: for a frame with no box at all
// Qt sends their functions only, so a manager that reads the decorations
// drew every box. Call it whenever the frame gets a native window
// (QEvent::WinIdChange), as Qt writes its own hints then.
void SetFrameHints(QWidget* frame, DWORD style);

}  // namespace win16
