// What tests may see and do of a window's menu bar, without Qt. Not for
// the program.
#pragma once

#include <string>
#include <vector>

#include "win16/user/user.h"

namespace win16::test {

struct MenuItemFacts {
  std::string text;  // as written, "&" before the mnemonic; "" for a separator
  UINT id = 0;       // the WM_COMMAND id; 0 for popups and separators
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuItemFacts> items;  // a popup's items, in order
  RECT place{};  // on the bar, in the frame's logical pixels (top-level items only)
};

// The window's menu bar, left to right; empty when it has none.
std::vector<MenuItemFacts> MenuBarItems(HWND hwnd);
// Where the bar lies in the window's frame, and where the client area does
// (logical pixels); empty rectangles when there is no such window.
RECT MenuBarPlace(HWND hwnd);
RECT ClientAreaPlace(HWND hwnd);
// Chooses the enabled item with command `id` as a click on it would; false
// when the bar has no such item.
bool ChooseMenuItem(HWND hwnd, UINT id);
// The name of the look the bar is drawn in ("Windows" once the 3-D look is
// set); empty when there is no bar.
std::string MenuBarLook(HWND hwnd);
// The popup open on the window's menu bar now, if any: its title as written.
std::string OpenMenuTitle(HWND hwnd);

}  // namespace win16::test
