// Not a Windows service: lets the program say what the next
// SetActiveWindow of a window is about. When the desktop will not bring the
// window forward, the stand-in asks for the user's attention (the urgency
// hint) and shows this notice as one desktop notification; a window brought
// forward shows nothing. The notice counts for the next SetActiveWindow of
// `hwnd` only.
#pragma once

#include "win16/types.h"

namespace win16 {

enum class AttentionUrgency { kNormal, kCritical };

// `summary` and `body` are plain UTF-8 text, copied.
void SetAttentionNotice(HWND hwnd, const char* summary, const char* body, AttentionUrgency urgency);

}  // namespace win16
