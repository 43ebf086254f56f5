// The registered window classes, found by name (case-insensitively, as
// class names were on the original platform). Internal to USER.
#pragma once

#include "win16/user/user.h"

namespace win16 {

// The class registered under `name`, or null.
const WNDCLASS* FindWindowClass(LPCSTR name);

}  // namespace win16
