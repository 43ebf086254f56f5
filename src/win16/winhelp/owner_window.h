// The desktop's own id for a window, which the viewer, another process,
// can stay above. Internal to WINHELP.
#pragma once

#include <cstdint>

#include "win16/types.h"

namespace win16::winhelp {

// The native id of the top-level window behind `hwnd`; 0 when there is none.
uint64_t NativeWindowOf(HWND hwnd);

}  // namespace win16::winhelp
