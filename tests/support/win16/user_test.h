// What tests may ask USER about windows and message boxes, without Qt.
// Part of win16_testing, which only tests link: the monitor
// keeps no record of what it showed. Not for the program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win16/user/user.h"

namespace win16::test {

// A window's client area as its surface holds it, in logical pixels.
struct ClientPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row from the top

  uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};
ClientPixels GrabClientArea(HWND hwnd);
// The client area as its widget paints it on the screen, in device pixels
// (a whole multiple of the logical size on a HiDPI screen). Runs no window
// procedure.
ClientPixels RenderClientArea(HWND hwnd);
// The part of the client area (logical pixels) Qt last repainted.
RECT LastRepaint(HWND hwnd);

// What the desktop is told about a window.
struct WindowFacts {
  bool visible = false;
  bool active = false;
  bool minimized = false;
  std::string title;
  int client_width = 0;
  int client_height = 0;
  bool minimize_box = false;
  bool maximize_box = false;
  bool fixed_size = false;
  bool has_icon = false;
};
WindowFacts DescribeWindow(HWND hwnd);

// Minimises the window as the user would with its minimise box; false if
// there is no such window.
bool MinimizeWindow(HWND hwnd);

// Chooses Close on the window's system menu (the frame's close button), as
// the user would; false if there is no such window.
bool CloseFromSystemMenu(HWND hwnd);

// The window's icon at `size` x `size` as 0xAARRGGBB pixels (empty if none).
std::vector<uint32_t> WindowIconPixels(HWND hwnd, int size);

// What a screen reader finds of a window's client area, read through the
// accessible interfaces Qt's bridge to screen readers reads, from the
// window's frame down.
enum class AccessibleRole { kStaticText, kGraphic, kNotification, kOther };
struct AccessibleFacts {
  bool found = false;  // the frame has the client area among its children
  AccessibleRole role = AccessibleRole::kOther;
  std::string name;
  std::string description;
  bool visible = false;
  std::vector<AccessibleFacts> children;
};
AccessibleFacts DescribeClientAccessible(HWND hwnd);

// Rests the pointer on the window's client area as the user would: the
// tooltip that shows then, or "" when none does. Hides it again.
std::string HoverClientArea(HWND hwnd);

// How often SetActiveWindow found a window not made active at once and
// asked for the user's attention instead, since the process started.
int AttentionRequests();

// Attention requests whose outcome (brought forward, or a notification in
// its place) is not known yet.
int PendingAttentionFollowUps();

// A message box as it is on the screen: its caption, text and buttons read
// from the box itself; the owner and type MessageBox was called with.
struct MessageBoxFacts {
  HWND owner = nullptr;
  std::string caption;
  std::string text;
  UINT type = 0;
  std::vector<std::string> buttons;  // their labels, without the mnemonic's '&'
};

// The message boxes open now, the innermost last.
std::vector<MessageBoxFacts> OpenMessageBoxes();
// Presses the innermost open box's default button; false if none is open.
bool CloseMessageBox();
// Called inside each message box's loop once the box is up, so a test can
// look at it and close it; null to stop.
void OnMessageBoxShown(std::function<void(const MessageBoxFacts&)> hook);

}  // namespace win16::test
