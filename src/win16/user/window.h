// The stand-in's record of one window, behind its handle. GUI thread only.
// Internal to USER and GDI.
#pragma once

#include <memory>
#include <string>

#include "win16/user/user.h"

namespace win16 {

struct Window {
  HWND handle = nullptr;
  const WNDCLASS* window_class = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  std::string title;
  RECT outer{};  // as asked for: x, y, and the outer size
  HINSTANCE instance = nullptr;
  bool destroying = false;  // WM_DESTROY sent or on its way
};

// The live window behind `hwnd`, or null. The shared pointer keeps the
// record valid while a message to it is being handled, even if the window
// is destroyed meanwhile.
std::shared_ptr<Window> LookUpWindow(HWND hwnd);

// Calls the window's procedure, counting the depth.
LRESULT CallWindowProcedure(const std::shared_ptr<Window>& window, UINT msg, WPARAM wParam,
                            LPARAM lParam);

// How deep the GUI thread is in window procedures right now; 0 in the
// program's own loop between messages.
int DispatchDepth();

}  // namespace win16
