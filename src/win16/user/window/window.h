// USER's window room: classes, windows, their widgets, frames and metrics,
// icons, vanished windows and what screen readers find; the queue of posted
// messages and the timers, which go with their windows, and the held GUI
// thread (this folder). The bottom room: it includes no other of USER's.
// The stand-in's record of one window, behind its handle. GUI thread only.
// Internal to USER.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "win16/gdi/window_surface.h"
#include "win16/user/user.h"

namespace win16 {

class ClientWidget;
class FrameWidget;

struct Window {
  HWND handle = nullptr;
  const WNDCLASS* window_class = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  std::string title;
  bool destroying = false;  // WM_DESTROY sent or on its way

  // The desktop's window and, inside it, the client area. Both belong to
  // the record; the frame is deleted once no call is running inside it.
  FrameWidget* frame = nullptr;
  ClientWidget* client = nullptr;
  // The client area's persistent picture: GDI draws on it, the screen
  // shows it.
  WindowSurface surface;
};

// The live window behind `hwnd`, or null. The shared pointer keeps the
// record valid while a message to it is being handled, even if the window
// is destroyed meanwhile.
std::shared_ptr<Window> LookUpWindow(HWND hwnd);
// The same without the shared ownership, for hot paths that call nothing.
Window* LiveWindow(HWND hwnd);
// Whether any live window was created from class `wc`.
bool AnyWindowOfClass(const WNDCLASS* wc);

// Calls the window's procedure, counting the depth.
LRESULT CallWindowProcedure(const std::shared_ptr<Window>& window, UINT msg, WPARAM wParam,
                            LPARAM lParam);

// How deep the GUI thread is in window procedures right now; 0 in the
// program's own loop between messages.
int DispatchDepth();

// Hands every surface's changed rectangle to Qt for painting. Called by
// the loop before it processes Qt's events (see also screen_update.h).
void ShowChangedSurfaces();

// True while a service holds the GUI thread (HoldThreadWhile): nothing may
// reach a window procedure.
bool ThreadHeld();
// Runs `work`, which may reach a window procedure, as soon as no service
// holds the thread: at once, or when the hold ends.
void WhenThreadFree(std::function<void()> work);
// Has every window paint, itself, what the desktop asked of it while the
// thread was held.
void AskHeldRepaints();

// The live window whose frame is this top-level widget, or null.
Window* WindowOfFrame(const void* frame);

// The live window made first and not being destroyed (the program's main
// window), or null.
HWND OldestWindow();

}  // namespace win16
