// Bringing the program's window forward because the user asked for it
// elsewhere on the desktop: a click on its notification, or starting the
// program again. Internal to USER.
#pragma once

#include <string>

#include "win16/types.h"

namespace win16 {

// The window, and any dialog it owns, restored if minimised, raised and
// activated with the desktop's activation token for the user's action (""
// when there is none), so a desktop that prevents focus stealing lets it
// through where it allows that at all.
void BringForwardForUser(HWND hwnd, const std::string& token);

// The same for the program's main window, once no service holds the
// thread: the user started the program again.
void BringProgramForward(const std::string& token);

}  // namespace win16
