// The original platform's VGA window metrics, which fix how an outer window
// size becomes a client area, whatever the real desktop draws around it.
// Internal to USER.
#pragma once

#include "win16/user/user.h"

namespace win16 {

constexpr int kBorderWidth = 1;     // each side, for a window with a border
constexpr int kCaptionHeight = 20;  // the caption bar
constexpr int kMenuBarHeight = 18;  // a one-line menu bar

// Asked for when a size is CW_USEDEFAULT.
constexpr int kDefaultWidth = 320;
constexpr int kDefaultHeight = 240;

constexpr DWORD kBorderStyle = 0x00800000UL;  // the border bit of WS_CAPTION

struct ClientSize {
  int width;
  int height;
};

// The client area of a window of outer size `width` x `height`.
inline ClientSize ClientSizeFor(DWORD style, bool has_menu, int width, int height) {
  if (width == CW_USEDEFAULT) width = kDefaultWidth;
  if (height == CW_USEDEFAULT) height = kDefaultHeight;
  const int border = (style & kBorderStyle) != 0 ? kBorderWidth : 0;
  const int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
  const int menu = has_menu ? kMenuBarHeight : 0;
  const int client_width = width - 2 * border;
  const int client_height = height - 2 * border - caption - menu;
  return {client_width > 1 ? client_width : 1, client_height > 1 ? client_height : 1};
}

}  // namespace win16
