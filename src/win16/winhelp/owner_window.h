// The desktop's own id for a window, which the viewer, another process,
// can stay above, and where that window is. Internal to WINHELP.
#pragma once

#include <cstdint>

#include "helpview/help_request.h"
#include "win16/types.h"

namespace win16::winhelp {

// The native id of the top-level window behind `hwnd`; 0 when there is none.
uint64_t NativeWindowOf(HWND hwnd);

// That window's frame on the screen in the desktop's pixels, so the viewer
// can go beside it whatever scale either program draws at; empty when
// there is no such window.
helpview::ScreenRect ScreenFrameOf(HWND hwnd);

}  // namespace win16::winhelp
