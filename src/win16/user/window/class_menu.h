// The menu row a window's class asks for. Declared with the windows, which
// make the row when a window is created, and defined by the menu bar
// (menu/menu_bar.cpp), so that windows never depend on menus. Internal to
// USER.
#pragma once

namespace win16 {

struct Window;

// Gives the window the menu its class names (lpszMenuName), in the frame's
// menu row, kMenuBarHeight logical pixels high. A class whose menu is not
// among its module's resources gets an empty bar: the row stays, so the
// client area keeps the size the window was made for.
void AttachClassMenu(Window& window);

}  // namespace win16
