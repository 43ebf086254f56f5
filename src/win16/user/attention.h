// Not a Windows service: lets the program say what the next
// SetActiveWindow of a window is about. When the desktop will not bring the
// window forward, the stand-in asks for the user's attention (the urgency
// hint) and shows this notice as one desktop notification; a window brought
// forward shows nothing. The notice counts for the next SetActiveWindow of
// `hwnd` only. A notice may also be shown at once.
#pragma once

#include "win16/types.h"

namespace win16 {

enum class AttentionUrgency { kNormal, kCritical };

// `summary` and `body` are plain UTF-8 text, copied.
void SetAttentionNotice(HWND hwnd, const char* summary, const char* body, AttentionUrgency urgency);

// Shows the notice as `hwnd`'s desktop notification now, whether or not
// the window comes forward: for news the user would otherwise miss. It
// replaces the window's notification on the desktop, as a refused
// SetActiveWindow's does, and the same notice showing already is not sent
// again.
void ShowAttentionNotice(HWND hwnd, const char* summary, const char* body,
                         AttentionUrgency urgency);

}  // namespace win16
