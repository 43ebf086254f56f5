// What a top-level frame asks of an X11 window manager beyond Qt's window
// flags: the Motif hints, written whole. Does nothing on other desktops.
#pragma once

class QWidget;

namespace host_desktop {

// The parts of a frame the window manager draws. Every frame here has a
// border and a fixed size: never a maximise box or a sizing border.
struct FrameDecorations {
  bool title = false;         // a title bar, by which the frame is moved
  bool system_menu = false;   // the window menu and the close box
  bool minimize_box = false;  // a minimise box
};

// For a frame with no box at all Qt sends the Motif hints' functions only,
// so a manager that reads the decorations drew every box: on X11 this
// writes them whole. Call it whenever the frame gets a native window
// (QEvent::WinIdChange), as Qt writes its own hints then.
void SetFrameHints(QWidget* frame, FrameDecorations decorations);

}  // namespace host_desktop
